#pragma once

namespace glyphwise {

// The time of day, the source of every fresh seed for the letter draw.
class Clock
{
public:
    virtual ~Clock() = default;

    // Seconds since local midnight, with the fraction, in single precision.
    [[nodiscard]] virtual float secondsSinceMidnight() const = 0;
};

class SystemClock final : public Clock
{
public:
    [[nodiscard]] float secondsSinceMidnight() const override;
};

} // namespace glyphwise
