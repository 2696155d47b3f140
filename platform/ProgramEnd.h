#pragma once

namespace glyphwise {

class ProgramEnd
{
public:
    virtual ~ProgramEnd() = default;

    // Ends the program with status 0, asking nothing.
    virtual void endProgram() = 0;
};

// Leaves the event loop rather than killing the process, so the window and
// everything it owns are torn down in order before the process exits. Made
// after the application object.
class EventLoopEnd final : public ProgramEnd
{
public:
    EventLoopEnd();
    void endProgram() override;
};

} // namespace glyphwise
