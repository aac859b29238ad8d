#pragma once

namespace kz {

struct FrameStore;
struct LiveRecord;

// What a decoder asks of its caller beyond the record it updated.
struct DecodeEffects {
    // A type-0 frame sets the compressor and defrost clocks: restart the one-second clock and
    // reload its counters from compStateTime and defrostAccumTime.
    bool restartClock = false;
};

// Decoders of the four frame types. Each reads the frameData of its type and updates the live
// record field by field; types 2 and 3 also copy the per-unit raw bytes into the store.
namespace FrameDecoders {

DecodeEffects decodeType0(const FrameStore& store, LiveRecord& record);
DecodeEffects decodeType1(const FrameStore& store, LiveRecord& record);
DecodeEffects decodeType2(FrameStore& store, LiveRecord& record); // layout A or B by the store
DecodeEffects decodeType3(FrameStore& store, LiveRecord& record); // layout A or B by the store
DecodeEffects decode(int frameType, FrameStore& store, LiveRecord& record);

// Indoor decodes from the raw per-unit bytes, units 1..indoorUnitCount of the store.
void decodeIndoorStatus(const FrameStore& store, LiveRecord& record);
void decodeIndoorSensors(const FrameStore& store, LiveRecord& record);

} // namespace FrameDecoders
} // namespace kz
