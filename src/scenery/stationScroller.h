// A station: the passing one ("RedStation") cycles its colours, the arriving one
// ("RedStationSpawn") glides in in a chosen colour and away again.
//
// Its behaviour arrives with its own issue; for now the director can already call it.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/render/material.h"
#include "platform/routine.h"

#include <memory>
#include <vector>

class stationScroller : public platform::Component {
  public:
    void startScrolling() {}
    void stopScrolling() {}
    void spawnStation(int id);
    void stationWait() {}
    void stationMoveAway() {}
    // Returns a new routine, not yet running; the director starts it on itself.
    platform::Routine clickedMovingStation();

    std::vector<std::shared_ptr<platform::Material>> stationColors; // station materials by colour number
    float scrollSpeed = 0;
    float tileSizeX = 0;
    platform::GameObject* stationPrefap = nullptr;
};
