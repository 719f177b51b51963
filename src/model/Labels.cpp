/*
 * Turns stored condition and choice codes into GBK label texts. Each lookup builds its table from
 * UTF-8 literals on its first call and afterwards returns references into it, valid until statics
 * are destroyed at exit. Unsigned codes go through Clamp_Last and signed ones through Or_Empty, so
 * no index reads outside a table.
 */
#include "model/Labels.h"

#include "util/Gbk_codec.h"

#include <array>

namespace Labels {
namespace {

template <std::size_t N> std::array<std::string, N> Make(const std::array<const char*, N>& utf8) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = Gbk(utf8[i]);
    return out;
}

const std::string Empty;

// With Depth's 14 texts, 13 and anything above it give ">6.0".
template <std::size_t N> const std::string& Clamp_Last(const std::array<std::string, N>& t, unsigned i) {
    return t[i < N ? i : N - 1];
}

// With Grade's 9 texts, 8 gives "C60", while -1 and 9 both give Empty.
template <std::size_t N> const std::string& Or_Empty(const std::array<std::string, N>& t, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < N) ? t[i] : Empty;
}

} // namespace

const std::string& Angle(unsigned index) {
    // One text too many fails to compile, but one too few leaves a null pointer for Make to
    // convert.
    static const auto table =
        Make<Angle_Count>({"0", "+30", "-30", "+45", "-45", "+60", "-60", "+90", "-90"});
    return Clamp_Last(table, index);
}

const std::string& Side(unsigned index) {
    static const auto table = Make<Side_Count>({"侧面", "表面", "底面"});
    return Clamp_Last(table, index);
}

const std::string& Depth(unsigned index) {
    static const auto table = Make<Depth_Count>(
        {"-.-", "0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "5.5", ">6.0"});
    return Clamp_Last(table, index);
}

const std::string& Grade(int index) {
    static const auto table =
        Make<Grade_Count>({"C20", "C25", "C30", "C35", "C40", "C45", "C50", "C55", "C60"});
    return Or_Empty(table, index);
}

const std::string& Architecture(int index) {
    static const auto table =
        Make<Architecture_Count>({"砖混", "框架", "剪力墙", "框架-剪力墙", "筒体", "其他"});
    return Or_Empty(table, index);
}

const std::string& Depth_Style(int index) {
    static const auto table = Make<Depth_Style_Count>({"平均", "全部", "全0.0mm"});
    return Or_Empty(table, index);
}

} // namespace Labels
