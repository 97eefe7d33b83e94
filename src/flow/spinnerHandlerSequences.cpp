// The director's sequences. Each writes a `routine` trace event in its first step, which runs
// at once inside the call that starts it. Their steps arrive with their own issues.
#include "flow/spinnerHandler.h"

#include "platform/world.h"

namespace {

void traceStart(const char* name) {
    if (platform::World* w = platform::World::current()) w->trace().emit("routine", {{"name", name}});
}

} // namespace

platform::Routine spinnerHandler::startNormalSector(std::string) {
    traceStart("startNormalSector");
    co_return;
}

platform::Routine spinnerHandler::startSpecialSector() {
    traceStart("startSpecialSector");
    co_return;
}

platform::Routine spinnerHandler::specialEnding(int, int) {
    traceStart("specialEnding");
    co_return;
}

platform::Routine spinnerHandler::welcomeConductor() {
    traceStart("welcomeConductor");
    co_return;
}

platform::Routine spinnerHandler::leaveTrain(bool) {
    traceStart("leaveTrain");
    co_return;
}

platform::Routine spinnerHandler::aspectRatioCheck() {
    traceStart("aspectRatioCheck");
    co_return;
}
