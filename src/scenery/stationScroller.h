// A station. The passing one ("RedStation") runs past the train again and again from its start
// along world +x, taking the next colour at each pass, until a colour is selected: then it
// runs out its pass, hides and stops. The arriving one ("RedStationSpawn") is placed at
// x -20 in the chosen colour and glides in to x 0, and later away to x 15.
//
//   passing->startScrolling();                       // cycling, at 20 units a second
//   director.startRoutine(passing->clickedMovingStation()); // the colour shown arrives 5.9 s on
//   arriving->spawnStation(2);                       // the blue station glides in
//   arriving->stationMoveAway();
//
// Colours are numbered as everywhere in the game (green 0, red 1, blue 2, yellow 3) and index
// `stationColors`. A colour the list does not hold leaves the station in the colour it has, with
// one log line; a `tileSizeX` of 0 or less gives no pass at all.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/routine.h"

#include <cstdint>
#include <memory>
#include <vector>

class bgScroller;

class stationScroller : public platform::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

    void startScrolling();
    void stopScrolling();
    void spawnStation(int id);
    void stationWait();
    void stationMoveAway();
    // Returns a new routine, not yet running; the director starts it on itself.
    platform::Routine clickedMovingStation();

    std::vector<std::shared_ptr<platform::Material>> stationColors; // station materials by colour number
    float scrollSpeed = 0;                                          // units per second of the passing station
    float tileSizeX = 0;                                            // length of one pass
    platform::GameObject* stationPrefap = nullptr;

  private:
    // Puts stationColors[colour] on the renderer of `station`; a colour the list lacks changes
    // nothing and writes one log line.
    void applyColour(platform::GameObject& station, std::int32_t colour);

    [[maybe_unused]] std::vector<bgScroller*> m_bgScrollers;
    float m_lastPos = 0;
    platform::Vec3 m_startPosition{0, 0, 0};
    platform::Vec3 m_stationEndPos{0, -2, -1};
    std::int32_t m_nextStation = 0;
    std::int32_t m_selectedStionId = -1;
    bool m_doScroll = false;

    friend struct stationScrollerProbe; // tests read the private state
};
