#include "curves/Builtin_tables.h"

#include "curves/Strength_curve2.h"

bool Install_Builtin_Angle_Table(Strength_Curve2&) {
    return false;
}
bool Install_Builtin_Side_Table(Strength_Curve2&) {
    return false;
}
bool Install_Builtin_Strength_Table(Strength_Curve2&) {
    return false;
}
bool Install_Builtin_Pump_Table(Strength_Curve2&) {
    return false;
}
bool Builtin_Strength_Row_Is_Standard(int) {
    return false;
}
bool Builtin_Strength_Table_Has_Interpolated_Rows() {
    return true;
}
