#pragma once

class Strength_Curve2;

// The built-in tables of the national unified curve (JGJ/T23-2011) and the pumped correction.
// Installing one lays the curve's table out with its fixed range and copies its values.
bool Install_Builtin_Angle_Table(Strength_Curve2& curve);
bool Install_Builtin_Side_Table(Strength_Curve2& curve);
bool Install_Builtin_Strength_Table(Strength_Curve2& curve);
bool Install_Builtin_Pump_Table(Strength_Curve2& curve);

// Where a row of the built-in conversion table comes from: true for the standard's own rows,
// false for rows interpolated between them.
bool Builtin_Strength_Row_Is_Standard(int row);
// True while any row of the built-in conversion table is interpolated; the program says so
// wherever a user relies on the table.
bool Builtin_Strength_Table_Has_Interpolated_Rows();
