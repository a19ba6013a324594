// The groundwork executable: reads the command line, sets up the data and content folders,
// loads the first scene and runs the frame loop, in a window or headless; the content tools
// run in its place when their flags are given.
#include "FrameLoop.h"
#include "GameSession.h"
#include "Options.h"
#include "StopSignals.h"
#include "platform/core/Log.h"
#include "platform/scenario/ScenarioRunner.h"
#include "tools/ToolModes.h"

#include <memory>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using namespace groundwork_app;
    InstallStopHandlers();
    Options options;
    if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    if (int code = ApplyOptions(options); code != kDone) return code;
    if (options.tool() == Tool::MenuPictures) return RunMenuPictures();

    std::unique_ptr<platform::ScenarioRunner> scenario;
    if (!options.scenario.empty()) {
        std::string error;
        scenario = platform::ScenarioRunner::Load(options.scenario, &error);
        if (!scenario) {
            platform::Log::Error("Scenario refused: " + error);
            return kBadInput;
        }
    }

    GameSession session;
    if (int code = session.Start(options); code != kDone) return code;
    if (!session.world.LoadSceneNow(options.scene)) return kBadInput;
    if (options.tool() != Tool::None) {
        // The map snapshot and the car pictures draw with the game's window and scene.
        const float frameTime = static_cast<float>(options.fixedDt);
        int result = options.tool() == Tool::MapSnapshot
                         ? RunMapSnapshot(session.world, *session.renderer, frameTime)
                         : RunCarPictures(session.world, *session.renderer);
        session.world.Quit();
        session.Close();
        return result;
    }
    return RunGame(session, options, scenario.get());
}
