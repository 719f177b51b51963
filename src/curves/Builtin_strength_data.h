#pragma once

// The built-in conversion table, generated at build time from data/tables: rebound 20.0 to 50.0
// by 0.2 (rows), carbonation depth 0.0 to 6.0 mm by 0.5 (columns), strengths in MPa.
inline constexpr int Builtin_Strength_Rows = 151;
inline constexpr int Builtin_Strength_Columns = 13;

extern const float Builtin_Strength_Values[Builtin_Strength_Rows][Builtin_Strength_Columns];
// True for the rows printed in the standard, false for rows interpolated between them.
extern const bool Builtin_Strength_Row_Standard[Builtin_Strength_Rows];
