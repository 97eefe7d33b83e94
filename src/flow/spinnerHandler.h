// The game director, on the wheel "spinCylinder".
//
// It owns the game's flow state, gathers the components it drives, turns pointer releases into
// taps on the start button, the tickets, the passing station and the confirmation pop-up,
// turns the wheel when a swipe asks for it, reads the sector in which the wheel comes to rest
// and starts the matching sequence. Every step routine it needs runs under this component.
//
//   handler->spin(-180.6f);   // clockwise, over 2.5 s; then determineRotation() by name
#pragma once

#include "flow/TracedFlag.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class soundHandler;
class MovingConductor;
class MovingSpinner;
class MovingWindow;
class ScrollingLayer;

class spinnerHandler : public platform::Component {
  public:
    void start() override;
    void update() override;
    std::span<const platform::Callable> callables() const override;

    // Turns the wheel by `powerDir` degrees about its local z axis (negative: clockwise).
    void spin(float powerDir);
    // Sorts the wheel's resting angle into the special sector or a step count.
    void determineRotation();

    // Press and release handlers for the object the pointer's ray hit.
    void checkGUIHitTargetDOWN(platform::GameObject* aObj, platform::Vec3 endPos);
    void checkGUIHitTargetUP(platform::GameObject* aObj, platform::Vec3 endPos);

    // Start the gathered scrollers' speed ramps, on this component.
    void speedUpBackground();
    void speedUpBackground2x();
    void slowDownBackground();
    void slowDownBackground2x();

    // The sequences, each run under this component.
    platform::Routine startNormalSector(std::string steps);
    platform::Routine startSpecialSector();
    platform::Routine specialEnding(int endNR, int myStationNR);
    platform::Routine welcomeConductor();
    platform::Routine leaveTrain(bool driversleeping);
    platform::Routine aspectRatioCheck();

    // The outcome of a resting angle z in degrees (any value; brought into [0, 360) first):
    // "special", or the step count "2" to "6".
    static std::string_view restingSector(float angleZ);

    // The colour number (green 0, red 1, blue 2, yellow 3) of a ticket's object name
    // ("lappuGreen") and of a station texture's name ("asema_green"); -1 for any other name.
    static int ticketColour(std::string_view objectName);
    static int stationColour(std::string_view textureName);

    // One row of the screen-shape table: from which aspect (width over height) on it applies,
    // its log line, and the conductor's post (x, y, 0.2) and scale (s, s, s) on such a screen.
    struct ScreenShape {
        double threshold;
        const char* label;
        float x, y, s;
    };
    // The row for an aspect; a non-finite aspect takes the last row, as the narrowest screens do.
    static const ScreenShape& screenShape(double aspect);

    // A fresh game: the wheel may not be swiped until the director's set-up says so.
    static void resetStatics();

  private:
    // The main camera's aspect, none without a camera.
    float cameraAspect() const;

    platform::GameObject* m_spinCylinder = nullptr;
    platform::GameObject* m_mainCamera = nullptr;
    // The aspect the conductor was last fitted to; none before the welcome's fit. Once fitted,
    // a screen that changes its shape is fitted again.
    float m_fittedAspect = NAN;
    soundHandler* m_soundHandler = nullptr;
    MovingConductor* m_movingConductorScript = nullptr;
    MovingSpinner* m_movingSpinnerScript = nullptr;
    MovingWindow* m_movingWindowScript = nullptr;
    // The layers whose speed the director ramps, in the order it ramps them: every bgScroller,
    // then every bgScrollerCloudTiled, then every bgScrollerTerrain, each kind in scene order.
    // The three named spans are its parts, one per kind.
    std::vector<ScrollingLayer*> m_rampedLayers;
    std::span<ScrollingLayer* const> m_bgScrollers;
    std::span<ScrollingLayer* const> m_bgScrollersCloud;
    std::span<ScrollingLayer* const> m_bgScrollersTerrain;
    platform::GameObject* m_particleLappu = nullptr;
    platform::GameObject* m_lappuRed = nullptr;
    platform::GameObject* m_lappuGreen = nullptr;
    platform::GameObject* m_lappuBlue = nullptr;
    platform::GameObject* m_lappuYellow = nullptr;
    platform::Vec3 lappuOrigPos{0, 0, 0};
    platform::Quat lappuOrigRot = platform::kIdentity;

  public:
    // True while the wheel may not be swiped: on the start screen and during the welcome,
    // while the wheel turns and while a sector sequence runs. Read by the swipe detector.
    static TracedFlag spinning;

  private:
    platform::Vec3 camOrigPos{0, 0, 0};
    platform::Vec3 camOrigRot{0, 0, 0};
    platform::Vec3 startPos{0, 0, 0};
    float startTime = 0;

  public:
    bool doSpecial = false;      // set by the camera when it moves in on "collArea2"
    bool animationIdling = true; // the conductor's hands are in their rest clips

  private:
    std::int32_t dontRepeatSleep = 0; // 1 right after a sleeping-driver episode

  public:
    platform::GameObject* m_conductor = nullptr;

  private:
    platform::GameObject* m_popUpOk = nullptr;

    // What the pointer's ray through the main camera hit in this frame, within reach, if anything.
    bool pointerHit(platform::GameObject*& object, platform::Vec3& point) const;
    // Adds the layers of one kind to m_rampedLayers, in scene order; how many it added.
    template <class Kind> std::size_t gatherLayers();
    // Starts the same ramp of every gathered layer, on this component.
    void rampLayers(platform::Routine (ScrollingLayer::*ramp)());

    friend struct spinnerHandlerProbe; // tests read the private state
};
