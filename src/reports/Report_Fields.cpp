/*
 * Maps the fixed field indices to the names a template uses, and binds a set of slots to the
 * fields of a loaded template. Bind walks the indices, turns each into its name and stores the
 * pointer the kit returns, so code that fills a report can address a field by enum value without
 * searching by text. The name tables and the enum must stay in the same order, since position is
 * the sole link between them.
 */
#include "reports/Report_Fields.h"

#include "reports/Report_Kit.h"

namespace Report_Fields {

const QString& Field_Name(int index) {
    // Sized by the enum, so one name too many fails to compile, but one too few would compile and
    // leave an empty name at the end.
    static const std::array<QString, Batch_Areas> names = {
        QStringLiteral("工程名称"),       QStringLiteral("工程地址"),     QStringLiteral("施工单位"),
        QStringLiteral("施工日期"),       QStringLiteral("委托单位"),     QStringLiteral("委托日期"),
        QStringLiteral("设计单位"),       QStringLiteral("报告日期"),     QStringLiteral("监理单位"),
        QStringLiteral("报告编号"),       QStringLiteral("监督单位"),     QStringLiteral("检测编号"),
        QStringLiteral("混凝土生产单位"), QStringLiteral("结构类型"),     QStringLiteral("检测单位"),
        QStringLiteral("检测单位地址"),   QStringLiteral("资质证号"),     QStringLiteral("测试人员"),
        QStringLiteral("检测环境"),       QStringLiteral("上岗证号"),     QStringLiteral("检测原因"),
        QStringLiteral("邮编"),           QStringLiteral("检测依据"),     QStringLiteral("电话"),
        QStringLiteral("仪器型号"),       QStringLiteral("仪器编号"),     QStringLiteral("传真"),
        QStringLiteral("序号"),           QStringLiteral("构件名称"),     QStringLiteral("强度等级"),
        QStringLiteral("检测日期"),       QStringLiteral("生产日期"),     QStringLiteral("强度平均值"),
        QStringLiteral("强度最小值"),     QStringLiteral("强度标准差"),   QStringLiteral("强度推定值"),
        QStringLiteral("备注信息"),       QStringLiteral("碳化深度均值"), QStringLiteral("测强曲线"),
        QStringLiteral("泵送"),           QStringLiteral("测区数"),       QStringLiteral("测区值"),
        QStringLiteral("碳化深度"),       QStringLiteral("弹击角度"),     QStringLiteral("弹击面"),
        QStringLiteral("平均回弹值"),     QStringLiteral("修正后强度"),
    };
    // The batch's, for a component report while the batch box is ticked; then the core correction's.
    static const std::array<QString, Area_Chart - Batch_Areas> batch_names = {
        QStringLiteral("批测区数"),         QStringLiteral("批构件数"),
        QStringLiteral("批测区强度平均值"), QStringLiteral("批测区强度标准差"),
        QStringLiteral("批测区强度最小值"), QStringLiteral("批构件强度推定值"),
        QStringLiteral("批强度等级"),       QStringLiteral("批量评定说明"),
        QStringLiteral("芯样数"),           QStringLiteral("芯样修正量"),
        QStringLiteral("芯样修正说明"),     QStringLiteral("芯样修正强度平均值"),
        QStringLiteral("芯样修正强度标准差"), QStringLiteral("芯样修正强度最小值"),
        QStringLiteral("芯样修正强度推定值"), QStringLiteral("芯样强度"),
        QStringLiteral("芯样修正强度"),     QStringLiteral("批芯样数"),
        QStringLiteral("批芯样修正量"),     QStringLiteral("批芯样修正说明"),
        QStringLiteral("批芯样修正强度平均值"), QStringLiteral("批芯样修正强度标准差"),
        QStringLiteral("批芯样修正强度最小值"), QStringLiteral("批芯样修正强度推定值"),
    };
    static const QString area_chart = QStringLiteral("测区强度图");
    static const QString batch_chart = QStringLiteral("批测区强度图");
    // Both chart indices are tested before the range test below: 71 and 72 would give positions 24
    // and 25 in batch_names, which ends at 23.
    if (index == Area_Chart)
        return area_chart;
    if (index == Batch_Chart)
        return batch_chart;
    // Core_Count, for example, is 55, so it reads entry 55 - 47 = 8, "芯样数".
    if (index >= Batch_Areas)
        return batch_names[static_cast<std::size_t>(index - Batch_Areas)];
    return names[static_cast<std::size_t>(index)];
}

} // namespace Report_Fields

// Overwrites every slot, with null where the template lacks the name. The fields belong to the kit
// and are destroyed by its next load, so bind again after loading.
void tagGrid_Report_Field::Bind(Report_Kit& kit) {
    for (int i = 0; i < Report_Fields::Count; ++i)
        Slots[static_cast<std::size_t>(i)] = kit.Field_By_Name(Report_Fields::Field_Name(i));
}
