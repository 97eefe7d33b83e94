// A game-wide flag that writes a `flag` trace event each time its value changes.
//
// Reads as a plain bool; every assignment goes through here, so no change goes unrecorded.
//
//   static TracedFlag spinning{"spinning"};
//   spinning = true;            // traces {"type":"flag","name":"spinning","value":true}
//   if (!spinning) ...
//   spinning.reset(false);      // a fresh game: no event
#pragma once

class TracedFlag {
  public:
    explicit constexpr TracedFlag(const char* name, bool value = false) : name_(name), value_(value) {}
    TracedFlag(const TracedFlag&) = delete;
    TracedFlag& operator=(const TracedFlag&) = delete;

    operator bool() const { return value_; }
    TracedFlag& operator=(bool value);
    // Sets the value without an event (a scene starting afresh).
    void reset(bool value) { value_ = value; }

    const char* name() const { return name_; }

  private:
    const char* name_;
    bool value_;
};
