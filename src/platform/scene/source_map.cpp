#include "platform/scene/source_map.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>

namespace platform {

namespace {
constexpr int kMaxDepth = 200;
}

namespace {

// Walks text that the JSON parser has already accepted, noting where each value of the parsed
// document and each key starts as it goes. It reads every character through at(), which gives
// '\0' past the end, and skips comments and whitespace exactly as the parser does; should the
// two still disagree, it stops with a syntax error rather than read on.
class Scanner {
  public:
    Scanner(const std::string& text, const std::function<Position(std::size_t)>& pos,
            const std::function<void(const nlohmann::json&, std::size_t)>& noteValue,
            const std::function<void(const nlohmann::json&, const std::string&, std::size_t)>& noteKey)
        : s_(text), pos_(pos), noteValue_(noteValue), noteKey_(noteKey) {
        if (s_.rfind("\xEF\xBB\xBF", 0) == 0) i_ = 3; // a byte order mark, which the parser skips too
    }

    // The text's value at the scanner's place, which the parser made into `parsed` (null where
    // the parser kept none: the earlier of two equal keys, which is refused anyway).
    void value(const nlohmann::json* parsed, int depth) {
        skip();
        if (parsed) noteValue_(*parsed, i_);
        if (depth > kMaxDepth) throw SourceSyntaxError(pos_(i_), "values nested too deeply");
        const char c = at(i_);
        if (c == '{') {
            ++i_;
            skip();
            if (at(i_) == '}') {
                ++i_;
                return;
            }
            std::vector<std::string> keys; // this object's, to find one given twice
            for (;;) {
                skip();
                const std::size_t keyAt = i_;
                std::string key = string();
                for (const auto& k : keys)
                    if (k == key) throw SourceSyntaxError(pos_(keyAt), "duplicate key " + quoted(key));
                skip();
                expect(':');
                const nlohmann::json* member = nullptr;
                if (parsed && parsed->is_object()) {
                    if (auto it = parsed->find(key); it != parsed->end()) {
                        noteKey_(*parsed, it.key(), keyAt);
                        member = &*it;
                    }
                }
                keys.push_back(std::move(key));
                value(member, depth + 1);
                skip();
                if (next(',', '}') == '}') return;
            }
        } else if (c == '[') {
            ++i_;
            skip();
            if (at(i_) == ']') {
                ++i_;
                return;
            }
            for (std::size_t n = 0;; ++n) {
                const bool inside = parsed && parsed->is_array() && n < parsed->size();
                value(inside ? &(*parsed)[n] : nullptr, depth + 1);
                skip();
                if (next(',', ']') == ']') return;
            }
        } else if (c == '"') {
            string();
        } else if (c == '\0') {
            lost();
        } else {
            // number, true, false, null: up to the character that ends them for the parser
            while (i_ < s_.size() && isLiteral(s_[i_]))
                ++i_;
        }
    }

  private:
    char at(std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }
    static bool isLiteral(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' ||
               c == 'E';
    }
    [[noreturn]] void lost() const {
        throw SourceSyntaxError(pos_(i_), "the scanner lost its place here (please report this file)");
    }
    void expect(char c) {
        if (at(i_) != c) lost();
        ++i_;
    }
    char next(char a, char b) {
        const char c = at(i_);
        if (c != a && c != b) lost();
        ++i_;
        return c;
    }
    // Whitespace and comments, as the parser skips them: a `//` comment ends at a line feed, a
    // carriage return, a NUL or the end (the parser takes the ending character with it); a
    // `/* */` comment ends after its `*/`.
    void skip() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i_;
            } else if (c == '/' && at(i_ + 1) == '/') {
                i_ += 2;
                while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r' && s_[i_] != '\0')
                    ++i_;
                if (i_ < s_.size()) ++i_;
            } else if (c == '/' && at(i_ + 1) == '*') {
                const auto end = s_.find("*/", i_ + 2);
                i_ = end == std::string::npos ? s_.size() : end + 2;
            } else {
                return;
            }
        }
    }
    std::string string() {
        if (at(i_) != '"') lost();
        const std::size_t start = i_++;
        bool escaped = false;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                escaped = true;
                ++i_;
            }
            ++i_;
        }
        if (i_ >= s_.size()) lost();
        ++i_;
        if (!escaped) return s_.substr(start + 1, i_ - start - 2);
        return nlohmann::json::parse(s_.substr(start, i_ - start)).get<std::string>();
    }
    static std::string quoted(const std::string& s) {
        std::string q = "\"";
        q += s;
        q += '"';
        return q;
    }

    const std::string& s_;
    const std::function<Position(std::size_t)>& pos_;
    const std::function<void(const nlohmann::json&, std::size_t)>& noteValue_;
    const std::function<void(const nlohmann::json&, const std::string&, std::size_t)>& noteKey_;
    std::size_t i_ = 0;
};

// Finds where the parser stopped when it threw an exception without a position (a number too
// large for a double, say): the byte offset its SAX interface reports.
struct ErrorFinder : nlohmann::json_sax<nlohmann::json> {
    std::size_t at = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::json::exception&) override {
        at = position - std::min(position, token.size()); // where the token starts
        return false;
    }
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
std::string plainMessage(const std::string& what) {
    std::string m = what;
    if (auto p = m.find("] "); m.rfind("[json.exception", 0) == 0 && p != std::string::npos)
        m = m.substr(p + 2);
    if (m.rfind("parse error", 0) == 0) {
        if (auto p = m.find(": "); p != std::string::npos) m = m.substr(p + 2);
    }
    return m;
}

} // namespace

SourceDocument SourceDocument::parse(std::string text) {
    SourceDocument doc;
    doc.text_ = std::move(text);
    doc.lineStarts_.push_back(0);
    for (std::size_t i = 0; i < doc.text_.size(); ++i)
        if (doc.text_[i] == '\n') doc.lineStarts_.push_back(i + 1);
    try {
        *doc.root_ = nlohmann::json::parse(doc.text_, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` is 1-based: the character the parser stopped at.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        throw SourceSyntaxError(doc.positionAt(at), plainMessage(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // Reported without a position ("number overflow parsing '1e999'"): parse once more to
        // find where.
        ErrorFinder finder;
        nlohmann::json::sax_parse(doc.text_, &finder, nlohmann::json::input_format_t::json, true,
                                  /*ignore_comments=*/true);
        throw SourceSyntaxError(doc.positionAt(finder.at), plainMessage(e.what()));
    }
    const std::function<Position(std::size_t)> pos = [&doc](std::size_t o) { return doc.positionAt(o); };
    const std::function<void(const nlohmann::json&, std::size_t)> noteValue = [&doc](const nlohmann::json& v,
                                                                                     std::size_t o) {
        doc.values_.push_back({&v, o});
    };
    const std::function<void(const nlohmann::json&, const std::string&, std::size_t)> noteKey =
        [&doc](const nlohmann::json& object, const std::string& key, std::size_t o) {
            doc.keys_.push_back({&object, key, o});
        };
    Scanner(doc.text_, pos, noteValue, noteKey).value(doc.root_.get(), 0);
    std::sort(doc.values_.begin(), doc.values_.end(),
              [](const ValueAt& a, const ValueAt& b) { return a.value < b.value; });
    std::sort(doc.keys_.begin(), doc.keys_.end(), [](const KeyAt& a, const KeyAt& b) {
        return std::tie(a.object, a.key) < std::tie(b.object, b.key);
    });
    return doc;
}

Position SourceDocument::positionAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(it - lineStarts_.begin()); // 1-based
    std::size_t start = lineStarts_[line - 1];
    if (start == 0 && text_.rfind("\xEF\xBB\xBF", 0) == 0 && offset >= 3) start = 3; // editors show no mark
    int column = 1;
    for (std::size_t i = start; i < offset; ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column; // not a continuation byte
    return {static_cast<int>(line), column};
}

const SourceDocument::ValueAt* SourceDocument::find(const nlohmann::json& value) const {
    const auto it = std::lower_bound(values_.begin(), values_.end(), &value,
                                     [](const ValueAt& a, const nlohmann::json* v) { return a.value < v; });
    return it != values_.end() && it->value == &value ? &*it : nullptr;
}

Position SourceDocument::positionOf(const nlohmann::json& value) const {
    const ValueAt* at = find(value);
    return at ? positionAt(at->offset) : Position{};
}

Position SourceDocument::keyPositionOf(const nlohmann::json& object, std::string_view key) const {
    const auto it =
        std::lower_bound(keys_.begin(), keys_.end(), std::pair(&object, key),
                         [](const KeyAt& a, const std::pair<const nlohmann::json*, std::string_view>& k) {
                             return std::tie(a.object, a.key) < std::tie(k.first, k.second);
                         });
    if (it == keys_.end() || it->object != &object || it->key != key) return positionOf(object);
    return positionAt(it->offset);
}

} // namespace platform
