/*
 * Writes an area's fields through interchangeable sinks and looks up its condition codes as label
 * texts. Read and Write wrap a stream and run the same templates as the memory buffers, so both
 * routes share one layout.
 */
#include "model/R_area.h"

#include "model/Buffer_sink.h"
#include "model/Buffer_source.h"
#include "model/Labels.h"
#include "model/Size_sink.h"
#include "model/Stream_sink.h"
#include "model/Stream_source.h"

template <class Sink> bool R_Area::Write_To(Sink& sink) const {
    Sink out = sink; // a local cursor, for the same reason as in Read_From
    // This order is the stored layout: 3 code bytes, 6 four-byte floats and 16 bytes of Rebounds,
    // 43 in all. The first failure skips the rest.
    bool ok = out.U8(Angle_Index) && out.U8(Side_Index) && out.U8(Depth_Index) && out.F32(Rebound_Avg) &&
              out.F32(Angle_Corr) && out.F32(Side_Corr) && out.F32(Pump_Corr) &&
              out.F32(Strength_Corrected) && out.F32(Reserved) && out.Bytes(Rebounds, 16);
    // Copied back on failure too, so the caller's cursor stands after the items already written.
    sink = out;
    return ok;
}

template bool R_Area::Read_From(Stream_Source&);
template bool R_Area::Read_From(Buffer_Source&);
// Write_To's body is in this source file, so a new sink type needs its own line here to link
// elsewhere.
template bool R_Area::Write_To(Stream_Sink&) const;
template bool R_Area::Write_To(Buffer_Sink&) const;
template bool R_Area::Write_To(Size_Sink&) const;

bool R_Area::Read(std::istream& in) {
    Stream_Source source(in);
    return Read_From(source);
}

bool R_Area::Write(std::ostream& out) const {
    Stream_Sink sink(out);
    return Write_To(sink);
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
