#!/usr/bin/env python3
"""The Excel export read back with openpyxl, an independent reader.

usage: test_workbook.py QX580_TOOL EXPORT_FIXTURE SOURCE_DIR
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

import openpyxl

TOOL, FIXTURE, SOURCE_DIR = sys.argv[1:4]


def readings(value):
    return ",".join([str(value)] * 16)


def digest(folder):
    """Every file below `folder` with the hash of its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return files


class Scratch(unittest.TestCase):
    def setUp(self):
        self.dir_holder = tempfile.TemporaryDirectory()
        self.dir = self.dir_holder.name
        os.makedirs(os.path.join(self.dir, "home", "curve"))
        self.tool("make-curve", "home/curve/统一2011.CUR")

    def tearDown(self):
        self.dir_holder.cleanup()

    def run_tool(self, *args):
        return subprocess.run([TOOL, "--home", "home", *args], cwd=self.dir, capture_output=True, text=True)

    def tool(self, *args):
        r = self.run_tool(*args)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def path(self, name):
        return os.path.join(self.dir, name)


class Evaluated_Project(Scratch):
    """Two evaluated components (one pumped, with areas below 10 and above 60 MPa) and one never
    evaluated, exported from the files as the window would hold them."""

    def setUp(self):
        super().setUp()
        self.tool("make-cmp", "beam.cmp", "--name", "梁1", "--curve", "统一2011.CUR", "--style", "1",
                  "--device-num", "A-07", "--area", readings(30) + ":0:0:1", "--area", readings(30) + ":1:1:13",
                  "--area", readings(12) + ":0:0:3")
        self.tool("make-cmp", "pump.cmp", "--name", "柱2", "--pump", "1", "--curve", "统一2011.CUR", "--area",
                  readings(30) + ":0:0:3", "--area", readings(60) + ":0:0:3")
        self.tool("make-cmp", "never.cmp", "--name", "板3", "--curve", "统一2011.CUR", "--area", readings(30))
        self.tool("evaluate", "beam.cmp", "pump.cmp", "--save", "ev.prj")
        self.tool("export", "--xlsx", "out.xlsx", "ev.prj", "never.cmp")
        self.book = openpyxl.load_workbook(self.path("out.xlsx"))

    def test_sheets_and_their_header_rows(self):
        self.assertEqual(self.book.sheetnames, ["工程信息", "构件汇总", "测区明细"])
        headers = {
            "工程信息": ["项目", "内容"],
            "构件汇总": ["序号", "构件名称", "检测日期", "生产日期", "强度等级", "泵送", "测区数", "碳化深度",
                     "碳化深度均值", "强度平均值", "强度标准差", "强度最小值", "强度推定值", "芯样强度修正",
                     "测强曲线", "检测依据", "仪器型号", "仪器编号", "测试人员", "上岗证号", "备注", "选中",
                     "设计强度"],
            "测区明细": ["构件名称", "测区"] + ["R%d" % k for k in range(1, 17)] +
                    ["碳化深度", "弹击角度", "弹击面", "平均回弹值", "角度修正", "面修正", "泵送修正", "换算强度",
                     "修正后强度", "芯样修正强度"],
        }
        for ws in self.book:
            with self.subTest(sheet=ws.title):
                header = [c.value for c in ws[1]]
                self.assertEqual(header, headers[ws.title])
                self.assertTrue(all(c.font.b for c in ws[1]))
                self.assertEqual(ws.freeze_panes[1:], "2")  # the header row stays in view
                self.assertEqual(ws.print_title_rows, "$1:$1")
                self.assertEqual(ws.page_setup.orientation, "landscape")
                self.assertEqual(ws.page_setup.paperSize, 9)  # A4
                for row in ws.iter_rows():
                    for cell in row:
                        if cell.value is not None:
                            self.assertEqual(cell.font.name, "宋体", cell.coordinate)
                # Each column is at least as wide as its header's text.
                for c, title in enumerate(header):
                    letter = openpyxl.utils.get_column_letter(c + 1)
                    self.assertGreaterEqual(ws.column_dimensions[letter].width,
                                            sum(2 if ord(ch) > 127 else 1 for ch in title), title)

    def test_native_charts_of_estimates_and_area_strengths(self):
        summary, areas = self.book["构件汇总"], self.book["测区明细"]
        # The design strength column the chart compares with: C20 is the default grade.
        self.assertEqual([r["设计强度"].value for r in self.summary()], [20, 20, 20])
        [chart] = summary._charts
        refs = [(s.cat.numRef or s.cat.strRef).f for s in chart.series], [s.val.numRef.f for s in chart.series]
        self.assertEqual(refs, (["'构件汇总'!$B$2:$B$4"] * 2, ["'构件汇总'!$M$2:$M$4", "'构件汇总'!$W$2:$W$4"]))
        # One line per evaluated component (板3 was never evaluated): its rows of 修正后强度.
        [lines] = areas._charts
        self.assertEqual([s.val.numRef.f for s in lines.series], ["'测区明细'!$AA$2:$AA$4", "'测区明细'!$AA$5:$AA$6"])

    def test_project_labels_are_the_project_dialogs(self):
        ui = ET.parse(os.path.join(SOURCE_DIR, "src/ui/dialogs/Project_Info_Form_Unit.ui"))
        labels = [w.find("property[@name='text']/string").text.replace("\n", "").rstrip("：")
                  for w in ui.iter("widget") if w.get("class") == "QLabel"]
        ws = self.book["工程信息"]
        self.assertEqual([r[0] for r in ws.iter_rows(min_row=2, values_only=True)], labels)
        values = dict(ws.iter_rows(min_row=2, values_only=True))
        self.assertEqual(values["结构类型"], "砖混")
        self.assertIsNone(values["工程地址"])

    def summary(self):
        ws = self.book["构件汇总"]
        header = [c.value for c in ws[1]]
        return [{h: cell for h, cell in zip(header, row)} for row in ws.iter_rows(min_row=2)]

    def test_component_rows(self):
        beam, pump, never = self.summary()
        cases = [
            # (row, column, value, number format or None for a text)
            (beam, "序号", 1, "0"), (beam, "构件名称", "梁1", None), (beam, "测区数", 3, "0"),
            (beam, "泵送", "否", None), (beam, "强度等级", "C20", None), (beam, "碳化深度", "全部", None),  # kept in the extension block
           
            (beam, "碳化深度均值", 2.5, "0.0"), (beam, "强度平均值", "-.-", None),
            (beam, "强度标准差", "-.-", None), (beam, "强度最小值", "<10.0", None),
            (beam, "强度推定值", "<10.0", None), (beam, "芯样强度修正", 1.0, "0.0"),
            (beam, "测强曲线", "统一2011", None), (beam, "仪器编号", "A-07", None), (beam, "选中", "否", None),
            (pump, "泵送", "是", None), (pump, "强度最小值", 24.3, "0.0"), (pump, "强度推定值", 24.3, "0.0"),
            (pump, "强度平均值", "-.-", None),
            (never, "构件名称", "板3", None), (never, "碳化深度均值", "-.-", None),
            (never, "强度平均值", None, None), (never, "强度标准差", None, None),
            (never, "强度最小值", None, None), (never, "强度推定值", None, None),
        ]
        for row, column, value, number_format in cases:
            cell = row[column]
            with self.subTest(row=row["序号"].value, column=column):
                self.assertEqual(cell.value, value)
                if number_format:
                    self.assertEqual(cell.data_type, "n")
                    self.assertEqual(cell.number_format, number_format)

    def test_deviation_has_two_decimals(self):
        self.tool("make-cmp", "wall.cmp", "--name", "墙4", "--curve", "统一2011.CUR", "--area",
                  readings(30) + ":0:0:1", "--area", readings(35) + ":0:0:1", "--area", readings(35) + ":0:0:1")
        self.tool("evaluate", "wall.cmp", "--save", "wall.prj")
        self.tool("export", "--xlsx", "wall.xlsx", "wall.prj")
        ws = openpyxl.load_workbook(self.path("wall.xlsx"))["构件汇总"]
        figures = {c.value: (v.value, v.number_format) for c, v in zip(ws[1], ws[2])}
        self.assertEqual(figures["强度平均值"], (29.0, "0.0"))
        self.assertEqual(figures["强度标准差"], (4.91, "0.00"))
        self.assertEqual(figures["强度最小值"], (23.3, "0.0"))

    def test_area_rows(self):
        ws = self.book["测区明细"]
        header = [c.value for c in ws[1]]
        rows = [{h: cell for h, cell in zip(header, row)} for row in ws.iter_rows(min_row=2)]
        self.assertEqual([(r["构件名称"].value, r["测区"].value) for r in rows],
                         [("梁1", 1), ("梁1", 2), ("梁1", 3), ("柱2", 1), ("柱2", 2), ("板3", 1)])
        beam1, beam2, beam3, pump1, pump2, never1 = rows
        cases = [
            (beam1, "R1", 30, "0"), (beam1, "R16", 30, "0"), (beam1, "碳化深度", 0.0, "0.0"),
            (beam1, "弹击角度", "0", None), (beam1, "弹击面", "侧面", None),
            (beam1, "平均回弹值", 30.0, "0.0"), (beam1, "换算强度", 23.3, "0.0"),
            (beam2, "碳化深度", ">6.0", None), (beam2, "弹击角度", "+30", None), (beam2, "弹击面", "表面", None),
            (beam2, "角度修正", -2.5, "0.0"), (beam2, "面修正", 1.7, "0.0"),
            (beam3, "换算强度", "<10.0", None), (beam3, "修正后强度", "<10.0", None),
            (beam3, "芯样修正强度", "<10.0", None),
            (pump1, "泵送修正", 0.0, "0.0"), (pump1, "修正后强度", 24.3, "0.0"),
            (pump2, "修正后强度", ">60.0", None), (pump2, "芯样修正强度", ">60.0", None),
            (never1, "R1", 30, "0"), (never1, "碳化深度", "-.-", None), (never1, "平均回弹值", None, None),
            (never1, "换算强度", None, None), (never1, "芯样修正强度", None, None),
        ]
        for row, column, value, number_format in cases:
            cell = row[column]
            with self.subTest(area=(row["构件名称"].value, row["测区"].value), column=column):
                self.assertEqual(cell.value, value)
                if number_format:
                    self.assertEqual(cell.data_type, "n")
                    self.assertEqual(cell.number_format, number_format)


class Batch_Sheet(Scratch):
    def test_batch_of_the_ticked_components(self):
        d = ":0:0:1"
        self.tool("make-cmp", "a.cmp", "--name", "梁A", "--curve", "统一2011.CUR", "--area", readings(30) + d,
                  "--area", readings(35) + d, "--area", readings(35) + d)
        self.tool("make-cmp", "b.cmp", "--name", "梁B", "--curve", "统一2011.CUR", "--area", readings(35) + d,
                  "--area", readings(31) + d)
        r = self.tool("export", "--xlsx", "batch.xlsx", "--batch", "--all", "a.cmp", "b.cmp")
        book = openpyxl.load_workbook(self.path("batch.xlsx"))
        self.assertEqual(book.sheetnames, ["工程信息", "构件汇总", "测区明细", "批量评定"])
        ws = book["批量评定"]
        self.assertEqual([c.value for c in ws[1]], ["项目", "数值"])
        figures = {row[0].value: row[1] for row in ws.iter_rows(min_row=2)}
        self.assertEqual(list(figures), ["构件数", "测区数", "测强曲线", "测区强度平均值", "测区强度标准差",
                                         "测区强度最小值", "批构件强度推定值", "强度等级", "批量评定说明"])
        # The batch command's own texts for the same files are the ones the sheet holds.
        batch = self.tool("batch", "--all", "a.cmp", "b.cmp").stdout
        for label, key in [("测区强度平均值", "Group_Strength_Avg"), ("测区强度标准差", "Group_Strength_Sd"),
                           ("测区强度最小值", "Group_Strength_Min"), ("批构件强度推定值", "Group_Strength_E")]:
            with self.subTest(label=label):
                text = batch.split('"%s":"' % key)[1].split('"')[0]
                self.assertEqual(figures[label].value, float(text))
                self.assertEqual(figures[label].number_format, "0.00" if key.endswith("Sd") else "0.0")
        self.assertEqual(figures["构件数"].value, 2)
        self.assertEqual(figures["测区数"].value, 5)
        self.assertEqual(figures["测强曲线"].value, "统一2011")
        self.assertEqual(figures["强度等级"].value, "C20")
        # Two components are fewer than a batch should hold: the check's text, as the strip shows it.
        self.assertEqual(figures["批量评定说明"].value, "按批检测的抽检构件数不宜少于10个")

    def test_a_stopped_batch_writes_nothing(self):
        self.tool("make-cmp", "a.cmp", "--name", "梁A", "--curve", "统一2011.CUR", "--area", readings(30))
        r = self.run_tool("export", "--xlsx", "batch.xlsx", "--batch", "a.cmp")  # nothing ticked
        self.assertEqual(r.returncode, 1)
        self.assertIn("没有有效的测区数据", r.stderr)
        self.assertFalse(os.path.exists(self.path("batch.xlsx")))


class Cores(Scratch):
    """A project with six cores in one component (23.3 and 31.8 MPa under cores of mean 29.03:
    +1.5) and a factor of 1.05 in the other."""

    def setUp(self):
        super().setUp()
        subprocess.run([FIXTURE, "cores", self.path("cores.prj")], check=True)
        self.tool("evaluate", "cores.prj", "--save", "ev.prj")
        self.tool("export", "--xlsx", "cores.xlsx", "--batch", "ev.prj")
        self.book = openpyxl.load_workbook(self.path("cores.xlsx"))

    def test_component_rows_carry_the_correction_and_the_factor_its_decimals(self):
        ws = self.book["构件汇总"]
        titles = [c.value for c in ws[1]]
        self.assertEqual(titles[22:], ["设计强度", "芯样数", "芯样修正量", "芯样修正后强度平均值", "芯样修正后强度标准差",
                                       "芯样修正后强度最小值", "芯样修正后强度推定值", "芯样修正说明"])
        beam, other = ws[2], ws[3]
        self.assertEqual([beam[i].value for i in (23, 24, 27, 28)], [6, 1.5, 24.8, 24.8])
        self.assertEqual(beam[29].value, "芯样修正量+1.5MPa（芯样6个）")
        self.assertEqual([other[i].value for i in range(23, 30)], [None] * 7)
        factor = other[titles.index("芯样强度修正")]
        self.assertEqual((factor.value, factor.number_format), (1.05, "0.00"))

    def test_area_rows_carry_core_and_corrected_strength(self):
        ws = self.book["测区明细"]
        titles = [c.value for c in ws[1]]
        self.assertEqual(titles[-2:], ["芯样强度", "芯样修正后强度"])
        rows = list(ws.iter_rows(min_row=2, values_only=True))
        self.assertEqual([(r[28], r[29]) for r in rows[:6]],
                         [(25.0, 24.8), (26.0, 24.8), (24.0, 24.8), (33.0, 33.3), (34.0, 33.3), (32.2, 33.3)])
        self.assertEqual([(r[28], r[29]) for r in rows[6:]], [(None, None)] * 6)

    def test_batch_sheet_carries_the_pooled_correction(self):
        figures = {row[0].value: row[1].value for row in self.book["批量评定"].iter_rows(min_row=2)}
        # six cores over twelve areas: the amount still comes from the six areas they were drilled in
        self.assertEqual(figures["芯样数"], 6)
        self.assertEqual(figures["芯样修正量"], 1.5)
        self.assertEqual(figures["芯样修正说明"], "芯样修正量+1.5MPa（芯样6个）")


class Continuation(unittest.TestCase):
    def test_areas_beyond_a_sheets_rows_go_on_in_the_next_sheet(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "more.xlsx")
            subprocess.run([FIXTURE, "continuation", out], check=True)
            book = openpyxl.load_workbook(out)
            self.assertEqual(book.sheetnames, ["工程信息", "构件汇总", "测区明细", "测区明细(2)", "测区明细(3)"])
            areas = []
            for name in book.sheetnames[2:]:
                ws = book[name]
                self.assertEqual(ws["A1"].value, "构件名称")
                areas += [(r[0], r[1], r[2]) for r in ws.iter_rows(min_row=2, values_only=True)]
            self.assertEqual([len(list(book[n].iter_rows(min_row=2))) for n in book.sheetnames[2:]], [4, 4, 1])
            self.assertEqual(areas, [("构件%d" % (i + 1), a + 1, 10 * (i + 1) + a) for i in range(3) for a in range(3)])


class Failures(Scratch):
    def setUp(self):
        super().setUp()
        self.tool("make-cmp", "a.cmp", "--name", "梁A", "--curve", "统一2011.CUR", "--area", readings(30))
        os.makedirs(self.path("folder.xlsx"))
        with open(self.path("folder.xlsx/inside.txt"), "wb") as f:
            f.write(b"kept")
        with open(self.path("old.xlsx"), "wb") as f:
            f.write(b"the earlier workbook\0\xff")
        with open(self.path("broken.prj"), "wb") as f:
            f.write(b"\x01\x02\x03")

    def test_failed_exports_leave_every_file_as_it_was(self):
        cases = [
            # (arguments, exit status)
            (["--xlsx", "missing/out.xlsx", "a.cmp"], 1),
            (["--xlsx", "folder.xlsx", "--force", "a.cmp"], 1),
            (["--xlsx", "old.xlsx", "a.cmp"], 1),  # exists, no --force
            (["--xlsx", "old.xlsx", "--force", "a.cmp", "broken.prj"], 1),  # an input fails
            (["--xlsx", "old.xlsx", "--force", "a.cmp", "absent.cmp"], 1),
            (["--xlsx", "old.xlsx", "--force", "a.txt"], 2),
            (["--force", "a.cmp"], 2),  # no --xlsx
            (["--xlsx", "old.xlsx", "--force", "--colour", "a.cmp"], 2),
        ]
        before = digest(self.dir)
        for args, status in cases:
            with self.subTest(args=args):
                r = self.run_tool("export", *args)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertTrue(r.stderr)
                self.assertEqual(digest(self.dir), before)

    def test_failure_is_reported_with_the_windows_message(self):
        r = self.run_tool("export", "--xlsx", "missing/out.xlsx", "a.cmp")
        self.assertIn("Excel文件[missing/out.xlsx]导出失败！", r.stderr)

    def test_a_write_failing_half_way_keeps_the_earlier_file(self):
        before = digest(self.dir)
        r = subprocess.run([FIXTURE, "long-text", self.path("old.xlsx")])
        self.assertEqual(r.returncode, 1)
        self.assertEqual(digest(self.dir), before)

    def test_force_replaces_and_help_answers(self):
        self.tool("export", "--xlsx", "old.xlsx", "--force", "a.cmp")
        self.assertEqual(openpyxl.load_workbook(self.path("old.xlsx")).sheetnames, ["工程信息", "构件汇总", "测区明细"])
        self.assertEqual([f for f in digest(self.dir) if ".tmp" in f], [])
        r = self.tool("export", "--help")
        self.assertIn("--xlsx OUT.xlsx", r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
