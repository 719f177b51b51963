#pragma once

#include <string>

class Strength_Curve2;

// The built-in tables of the national unified curve (JGJ/T23-2011) and the pumped correction.
// Installing one lays the curve's table out with its fixed range and copies its values; the other
// three tables are left as they are.
bool Install_Builtin_Angle_Table(Strength_Curve2& curve);
bool Install_Builtin_Side_Table(Strength_Curve2& curve);
bool Install_Builtin_Strength_Table(Strength_Curve2& curve);
bool Install_Builtin_Pump_Table(Strength_Curve2& curve);

// A fresh curve named "统一2011" holding all four built-in tables: the bundled national curve.
bool Make_Builtin_Curve(Strength_Curve2& curve);

// Where a row of the built-in conversion table comes from: true for the standard's own rows,
// false for rows interpolated between them (and for rows outside the table).
bool Builtin_Strength_Row_Is_Standard(int row);
// True while any row of the built-in conversion table is interpolated; the program says so
// wherever a user relies on the table.
bool Builtin_Strength_Table_Has_Interpolated_Rows();
// The GBK warning to show wherever the built-in conversion table is relied on; empty once every
// row is the standard's own.
std::string Builtin_Strength_Table_Notice();
