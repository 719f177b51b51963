#include "model/R_area.h"

#include "model/Labels.h"
#include "model/Stream_io.h"

using namespace Stream_io;

bool R_Area::Read(std::istream& in) {
    // Reads straight into the fields: a failure leaves what was read so far.
    return Read_U8(in, Angle_Index) && Read_U8(in, Side_Index) && Read_U8(in, Depth_Index) &&
           Read_F32(in, Rebound_Avg) && Read_F32(in, Angle_Corr) && Read_F32(in, Side_Corr) &&
           Read_F32(in, Pump_Corr) && Read_F32(in, Strength_Corrected) && Read_F32(in, Reserved) &&
           Read_Bytes(in, Rebounds, 16) && ((Strength_Converted = Strength_Corrected - Pump_Corr), true);
}

bool R_Area::Write(std::ostream& out) const {
    if (!(Write_U8(out, Angle_Index) && Write_U8(out, Side_Index) && Write_U8(out, Depth_Index) &&
          Write_F32(out, Rebound_Avg) && Write_F32(out, Angle_Corr) && Write_F32(out, Side_Corr) &&
          Write_F32(out, Pump_Corr) && Write_F32(out, Strength_Corrected) && Write_F32(out, Reserved)))
        return false;
    out.write(reinterpret_cast<const char*>(Rebounds), 16);
    return out.good();
}

const std::string& R_Area::Angle_Text() const {
    return Labels::Angle(Angle_Index);
}
const std::string& R_Area::Side_Text() const {
    return Labels::Side(Side_Index);
}
const std::string& R_Area::Depth_Text() const {
    return Labels::Depth(Depth_Index);
}
