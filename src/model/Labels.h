#pragma once

#include <string>

// The condition and choice labels, as GBK bytes. The selectors of the window list them in this
// order, so an item's index is the stored code.
namespace Labels {

constexpr int Angle_Count = 9;
constexpr int Side_Count = 3;
constexpr int Depth_Count = 14;
constexpr int Grade_Count = 9;
constexpr int Architecture_Count = 6;
constexpr int Depth_Style_Count = 3;

// An index past the end gives the last label.
const std::string& Angle(unsigned index);
const std::string& Side(unsigned index);
const std::string& Depth(unsigned index);
// Grade and structure type: an index outside the table gives an empty text.
const std::string& Grade(int index);
const std::string& Architecture(int index);
const std::string& Depth_Style(int index);

} // namespace Labels
