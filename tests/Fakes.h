#pragma once

#include "Clock.h"
#include "MessageBox.h"
#include "ProgramEnd.h"
#include "RandomGenerator.h"
#include "Services.h"

#include <QString>

#include <deque>
#include <vector>

namespace glyphwise::testing {

// A clock that reads whatever the test sets, and moves on by a fixed step
// each time it is read.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(float start = 0.0F, float step = 0.0F)
        : now_(start)
        , step_(step)
    {}

    [[nodiscard]] float secondsSinceMidnight() const override
    {
        const float reading = now_;
        now_ += step_;
        return reading;
    }

    void set(float now) { now_ = now; }

private:
    mutable float now_;
    float step_;
};

// A generator that hands out the values the test queues, recording the seeds.
class ScriptedRandom final : public RandomGenerator
{
public:
    void reseed(float seed) override { seeds.push_back(seed); }

    [[nodiscard]] float next() override
    {
        const float value = values.empty() ? 0.0F : values.front();
        if (!values.empty()) {
            values.pop_front();
        }
        return value;
    }

    std::deque<float> values;
    std::vector<float> seeds;
};

class RecordingMessageBox final : public MessageBox
{
public:
    void showInformation(QWidget* /*parent*/, const QString& title, const QString& text) override
    {
        shown.push_back({title, text});
    }

    struct Shown
    {
        QString title;
        QString text;
    };
    std::vector<Shown> shown;
};

class RecordingProgramEnd final : public ProgramEnd
{
public:
    void endProgram() override { ++calls; }

    int calls = 0;
};

// One set of fakes for a window under test.
struct FakeServices
{
    FakeClock clock;
    ScriptedRandom random;
    RecordingMessageBox messageBox;
    RecordingProgramEnd programEnd;

    [[nodiscard]] Services services() { return {clock, random, messageBox, programEnd}; }
};

} // namespace glyphwise::testing
