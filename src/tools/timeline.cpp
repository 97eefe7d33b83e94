/*
 * Turns trace lines, each a JSON object, into an SVG with one row per lane. Timeline parses a line
 * and hands it to Builder::add(), which picks a lane by the event's type and appends a bar or a
 * mark, or changes the end of an earlier bar. Bars are remembered as lane and bar indices, since
 * the vectors move their elements as they grow. Unknown ends stay at infinity until setEnd();
 * svg() then clamps them and hands the text out in pieces, to the file in close() or to a string
 * in draw(). The fixed lanes are made before the first event.
 */
#include "tools/timeline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace tools {

namespace {

using nlohmann::json;

// The end may be infinity until svg() clamps it. The colour is not owned: callers pass string
// literals, which live as long as the program. bar() gives only the first four values, so `open`
// starts out false.
struct Bar {
    double start, end;
    std::string label;
    const char* colour;
    bool open = false; // a loop, or a tween that may be cut: its end is not known yet
};
struct Mark {
    double time;
    std::string label;
    const char* colour;
};
struct Lane {
    std::string name;
    std::vector<Bar> bars;
    std::vector<Mark> marks;
};

constexpr double kLabelWidth = 210;
constexpr double kLaneHeight = 20;
constexpr double kTop = 30;
constexpr double kPixelsPerSecond = 14;
constexpr double kMinWidth = 800;

// Text for the picture: the characters XML gives a meaning escaped, and control characters,
// which XML 1.0 does not allow at all, shown as "\xNN".
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Plain char may be signed, and then the bytes of UTF-8 text from 0x80 up would be
        // negative and pass for control characters. A newline (10) comes out as hex[0] and
        // hex[10]: "\x0a".
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20) {
            static const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Rounds to two decimals and drops trailing zeros: 12.5 is first "12.500000", then "12.5"; 800
// loses its decimals and its dot but stays "800", as the loop stops once no dot is left.
std::string num(double v) {
    std::ostringstream s;
    s.precision(6);
    s << std::fixed << std::round(v * 100) / 100;
    std::string t = s.str();
    while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
        const bool dot = t.back() == '.';
        t.pop_back();
        if (dot) break;
    }
    return t;
}

// A missing key gives an empty string, and a value that is not a string gives its JSON text, so
// true becomes "true" and 5 becomes "5".
std::string str(const json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
double number(const json& e, const char* key, double otherwise = 0) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : otherwise;
}

class Builder {
  public:
    // The run's end is known only once it is over: until then loops and routines run on.
    Builder() : end_(std::numeric_limits<double>::infinity()) {}
    void setEnd(double end) { end_ = end; }

    void add(const json& e) {
        const std::string type = str(e, "type");
        const double t = number(e, "t");
        const std::string object = str(e, "object");
        if (type == "tween") {
            const std::string kind = str(e, "kind");
            std::string label = kind;
            if (e.contains("call")) label += " \u2192 " + str(e, "call");
            const std::string lane = kind == "volume" && e.contains("channel") ? channel(object, e) : object;
            Bar& b = bar(lane, t, t + number(e, "seconds"), label, "#4a90d9");
            b.open = true;
            tweens_.push_back({laneIndex(lane), lanes_[laneIndex(lane)].bars.size() - 1});
        } else if (type == "tween-stop") {
            for (auto [lane, i] : tweens_) {
                Bar& b = lanes_[lane].bars[i];
                // A tween that ended before the stop keeps its end: one from 2 to 5 s is cut to 4
                // by a stop at 4, and a stop at 6 leaves it alone.
                if (b.open && b.end > t && (e.contains("all") || lanes_[lane].name == object)) b.end = t;
            }
        } else if (type == "clip") {
            // The old loop must end before loops_[object] is set to a new one, or its bar would
            // run on to the end of the run.
            endLoop(object, t);
            const double length = number(e, "length");
            const bool loop = e.contains("loop");
            bar(object, t, loop ? end_ : t + length, str(e, "op") + " " + str(e, "clip"),
                loop ? "#8fbf5a" : "#5aa02c");
            if (loop) loops_[object] = {laneIndex(object), lanes_[laneIndex(object)].bars.size() - 1};
        } else if (type == "audio") {
            const std::string lane = channel(object, e);
            const std::string op = str(e, "op");
            if (op == "stop") {
                endLoop(lane, t);
                mark(lane, t, "stop", "#c0392b");
            } else if (e.contains("seconds")) {
                endLoop(lane, t);
                const bool loop = e.contains("loop");
                bar(lane, t, loop ? end_ : t + number(e, "seconds"), str(e, "clip"),
                    op == "oneShot" ? "#e67e22" : "#d4a017");
                if (loop) loops_[lane] = {laneIndex(lane), lanes_[laneIndex(lane)].bars.size() - 1};
            }
        } else if (type == "routine") {
            routines_.push_back({laneIndex("routines"), 0});
            Bar& b = bar("routines", t, end_, str(e, "name"), "#8e44ad");
            b.open = true;
            routines_.back().second = lanes_[laneIndex("routines")].bars.size() - 1;
            mark("routines", t, "", "#8e44ad");
        } else if (type == "routine-end") {
            // Searched from the newest back, so with two open routines of one name, begun at 1 and
            // 3 s, an end at 4 closes the one from 3 and the next end the other.
            for (auto it = routines_.rbegin(); it != routines_.rend(); ++it) {
                Bar& b = lanes_[it->first].bars[it->second];
                if (b.open && b.label == str(e, "name")) {
                    b.open = false;
                    b.end = t;
                    break;
                }
            }
        } else if (type == "flag") {
            mark("flags", t, str(e, "name") + "=" + str(e, "value"), "#16a085");
        } else if (type == "anim-event" || type == "call") {
            // Without "found" the event counts as found; the test for the key comes first because
            // reading a missing key of a const object is not allowed.
            const bool found = !e.contains("found") || e["found"] == true;
            mark(object, t, str(e, "method"), found ? "#555555" : "#e74c3c");
        } else if (type == "material" || type == "texture") {
            mark(object, t, str(e, type.c_str()), "#b0b0b0");
        } else if (type == "active" || type == "enabled" || type == "emission") {
            mark(object, t, type + "=" + str(e, "value"), "#b0b0b0");
        } else if (type == "text") {
            mark(object, t, str(e, "text"), "#b0b0b0");
        } else if (type == "log") {
            mark("log", t, str(e, "text"), "#7f8c8d");
        } else if (type != "setting") {
            // The game's own events: taps, spins, rests, episodes, voice lines.
            std::string label = type;
            // Only the first key present is added, so the order decides: an event with both an
            // object and a name shows the object.
            for (const char* key : {"object", "outcome", "name", "id", "asset", "power"})
                if (e.contains(key)) {
                    label += " " + str(e, key);
                    break;
                }
            mark("game", t, label, "#2c3e50");
        }
    }

    // The picture, handed to `out` a piece at a time.
    template <class Out> void svg(Out&& out) {
        // setEnd() must have been called with a finite time: the width and the loop over the
        // seconds are computed from end_. Text gathers in `s` and goes out in pieces of at least
        // 64 KiB, the last one of any size.
        std::string s;
        const auto flush = [&] {
            if (s.size() < 64 * 1024) return;
            out(s);
            s.clear();
        };
        // Infinite ends become the end of the run here, so a loop begun at 12 s in a run of 30 s
        // is a bar from 12 to 30.
        for (Lane& l : lanes_)
            for (Bar& b : l.bars)
                b.end = std::min(std::max(b.end, b.start), end_);
        // A run of 60 s needs 210 + 840 + 20 = 1070 pixels; one of 30 s needs 650 and gets
        // kMinWidth.
        const double width = std::max(kMinWidth, kLabelWidth + end_ * kPixelsPerSecond + 20);
        const double height = kTop + lanes_.size() * kLaneHeight + 10;
        const auto x = [&](double t) { return kLabelWidth + t * kPixelsPerSecond; };
        s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
             num(height) + "\" font-family=\"sans-serif\" font-size=\"9\">\n";
        s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        // The time axis: a line every second, a number every five.
        for (int sec = 0; sec <= static_cast<int>(end_); ++sec) {
            const bool major = sec % 5 == 0;
            s += "<line x1=\"" + num(x(sec)) + "\" y1=\"" + num(kTop - (major ? 8 : 3)) + "\" x2=\"" +
                 num(x(sec)) + "\" y2=\"" + num(height - 10) + "\" stroke=\"" +
                 (major ? "#d0d0d0" : "#eeeeee") + "\"/>\n";
            if (major)
                s += "<text x=\"" + num(x(sec) + 2) + "\" y=\"" + num(kTop - 12) + "\">" +
                     std::to_string(sec) + " s</text>\n";
            flush();
        }
        for (std::size_t i = 0; i < lanes_.size(); ++i) {
            const Lane& l = lanes_[i];
            const double y = kTop + i * kLaneHeight;
            if (i % 2 == 0)
                s += "<rect x=\"0\" y=\"" + num(y) + "\" width=\"" + num(width) + "\" height=\"" +
                     num(kLaneHeight) + "\" fill=\"#f6f8fa\" fill-opacity=\"0.7\"/>\n";
            s += "<text x=\"6\" y=\"" + num(y + 14) + "\" font-size=\"11\">" + escape(l.name) + "</text>\n";
            // Labels that would run into the one before them in the lane are left to the tooltip.
            double labelsEnd = -1;
            // Widths are estimated from the byte count. A 10-byte label in a bar takes 10 * 5 + 4
            // = 54 pixels, so the next label must start at least that much further right.
            const auto room = [&](double at, const std::string& label, double charWidth) {
                if (label.empty() || at < labelsEnd) return false;
                labelsEnd = at + label.size() * charWidth + 4;
                return true;
            };
            for (const Bar& b : l.bars) {
                const double w = std::max(1.5, (b.end - b.start) * kPixelsPerSecond);
                s += "<rect x=\"" + num(x(b.start)) + "\" y=\"" + num(y + 3) + "\" width=\"" + num(w) +
                     "\" height=\"" + num(kLaneHeight - 6) + "\" rx=\"2\" fill=\"" + b.colour +
                     "\" fill-opacity=\"0.75\"><title>" + escape(b.label) + " " + num(b.start) + "-" +
                     num(b.end) + " s</title></rect>\n";
                // The width is tested first, so that a label too long for its bar reserves no
                // room.
                if (w > b.label.size() * 5.0 + 4 && room(x(b.start), b.label, 5.0))
                    s += "<text x=\"" + num(x(b.start) + 2) + "\" y=\"" + num(y + 13) +
                         "\" fill=\"#ffffff\">" + escape(b.label) + "</text>\n";
                flush();
            }
            labelsEnd = -1;
            for (const Mark& m : l.marks) {
                s += "<path d=\"M" + num(x(m.time)) + " " + num(y + 3) + " l3 6 l-3 6 l-3 -6 z\" fill=\"" +
                     m.colour + "\"><title>" + escape(m.label) + " " + num(m.time) + " s</title></path>\n";
                if (room(x(m.time) + 4, m.label, 4.0))
                    s += "<text x=\"" + num(x(m.time) + 4) + "\" y=\"" + num(y + 9) +
                         "\" font-size=\"7\" fill=\"" + m.colour + "\">" + escape(m.label) + "</text>\n";
                flush();
            }
        }
        s += "</svg>\n";
        out(s);
    }

  private:
    // Adds the lane on first sight of its name. Lanes are not removed or reordered, so an index
    // stays good for the Builder's life.
    std::size_t laneIndex(const std::string& name) {
        auto it = index_.find(name);
        if (it != index_.end()) return it->second;
        lanes_.push_back({name, {}, {}});
        index_[name] = lanes_.size() - 1;
        return lanes_.size() - 1;
    }
    // The reference holds only until the next bar in the lane or the next new lane.
    Bar& bar(const std::string& lane, double start, double end, std::string label, const char* colour) {
        Lane& l = lanes_[laneIndex(lane)];
        l.bars.push_back({start, end, std::move(label), colour});
        return l.bars.back();
    }
    void mark(const std::string& lane, double t, std::string label, const char* colour) {
        lanes_[laneIndex(lane)].marks.push_back({t, std::move(label), colour});
    }
    std::string channel(const std::string& object, const json& e) {
        return object + " #" + str(e, "channel");
    }
    void endLoop(const std::string& lane, double t) {
        auto it = loops_.find(lane);
        if (it == loops_.end()) return;
        Bar& b = lanes_[it->second.first].bars[it->second.second];
        b.end = std::min(b.end, t);
        loops_.erase(it);
    }

    double end_;
    std::vector<Lane> lanes_;
    std::map<std::string, std::size_t> index_;
    std::vector<std::pair<std::size_t, std::size_t>> tweens_, routines_;
    std::map<std::string, std::pair<std::size_t, std::size_t>> loops_;

  public:
    // The fixed lanes first, in this order.
    void fixedLanes() {
        for (const char* name : {"game", "flags", "routines"})
            laneIndex(name);
    }
};

} // namespace

// Gives the name declared in the header a body; Builder itself is in the unnamed namespace and
// cannot be named there.
struct Timeline::Lanes : Builder {};

// Defined here, as is the destructor, because unique_ptr needs the complete Lanes to delete it.
Timeline::Timeline() = default;

Timeline::~Timeline() {
    if (file_) std::fclose(file_);
}

bool Timeline::open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the timeline file \"" + path + "\"";
        return false;
    }
    lanes_ = std::make_unique<Lanes>();
    lanes_->fixedLanes();
    return true;
}

void Timeline::add(const std::string& line) {
    // Before open() and after close() there are no lanes, and the line is dropped.
    if (!lanes_) return;
    // Drawn into the lanes as it comes: only the bars and marks are kept, not the trace.
    json e = json::parse(line, nullptr, false);
    // With exceptions turned off, text that is not JSON parses to a discarded value, which is no
    // object and is skipped.
    if (e.is_object()) lanes_->add(e);
}

std::string Timeline::draw(const std::vector<std::string>& lines, double endTime) {
    Builder b;
    b.fixedLanes();
    for (const std::string& line : lines) {
        json e = json::parse(line, nullptr, false);
        if (e.is_object()) b.add(e);
    }
    b.setEnd(std::max(endTime, 0.0));
    std::string svg;
    b.svg([&](const std::string& piece) { svg += piece; });
    return svg;
}

bool Timeline::close(double endTime) {
    if (!file_) return true;
    bool written = true;
    lanes_->setEnd(std::max(endTime, 0.0));
    lanes_->svg([&](const std::string& piece) {
        written = written && std::fwrite(piece.data(), 1, piece.size(), file_) == piece.size();
    });
    lanes_.reset();
    // fclose() writes out what is still buffered, so its result counts as much as those of
    // fwrite().
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return written && closed;
}

} // namespace tools
