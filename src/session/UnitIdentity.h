#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kz {

// Which unit the frames come from, as far as the system test cares: the frame layout (four or
// five indoor units), the outdoor unit's model byte and the criteria family its operating mode
// is judged by (heating or cooling). A test is only valid for the unit it started on.
//
// A noisy line makes the receiver try the other layout after every checksum error, and now and
// then a frame read in the wrong layout passes its checksum by chance; a new value therefore
// counts only once two good frames in a row have said it.
class UnitIdentity {
public:
    enum class Family { cool, heat };

    struct Value {
        std::optional<bool> layoutB;
        std::optional<std::uint8_t> model;
        std::optional<Family> family;

        // Takes the parts this value does not know yet from `now`.
        void learn(const Value& now);
    };

    // A good frame: its type, the layout it was read in and its data bytes D1..Dn.
    void frameGood(int type, bool layoutB, std::span<const std::uint8_t> data);
    // The operating mode after the frame was decoded (0 off, 1 cool, 2 heat, 3 dry).
    void modeDecoded(std::int16_t outdoorMode);
    void reset();

    Value value() const { return {layout.value, model.value, family.value}; }
    // Whether a part known in both differs: a part first learnt is not a change.
    static bool differs(const Value& before, const Value& now);
    // The model byte's place among the data bytes of a type-3 frame, by layout.
    static int modelByte(bool layoutB) { return layoutB ? 47 : 44; }

private:
    // A value that changes once it has been seen twice in a row.
    template <typename T> struct Settling {
        std::optional<T> value;
        std::optional<T> candidate;
        void see(T seen)
        {
            if (value == seen) {
                candidate.reset();
                return;
            }
            if (!value || candidate == seen) {
                value = seen;
                candidate.reset();
                return;
            }
            candidate = seen;
        }
    };

    Settling<bool> layout;
    Settling<std::uint8_t> model;
    Settling<Family> family;
};

} // namespace kz
