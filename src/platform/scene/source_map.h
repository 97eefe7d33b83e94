// Where each value of a parsed JSON document sits in its text, so that the scene loader can
// name the line and column of a value it rejects.
//
//   SourceDocument doc = SourceDocument::parse(text);   // throws SourceSyntaxError
//   Position p = doc.positionOf(doc.root()["objects"][0]["name"]);
//   Position k = doc.keyPositionOf(doc.root()["objects"][0], "name");
//
// Lines and columns count from 1; a column counts characters (UTF-8 code points), not bytes.
// `//` and `/* */` comments are allowed. A key that appears twice in one object is a syntax
// error (the parser alone would keep the last one silently).
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Position {
    int line = 0;
    int column = 0;
};

struct SourceSyntaxError : std::runtime_error {
    SourceSyntaxError(Position p, const std::string& message) : std::runtime_error(message), position(p) {}
    Position position;
};

class SourceDocument {
  public:
    static SourceDocument parse(std::string text);

    SourceDocument(SourceDocument&&) = default;
    SourceDocument& operator=(SourceDocument&&) = default;

    const nlohmann::json& root() const { return *root_; }
    // The start of a value of this document (its first character); {0, 0} for a value that
    // is not part of it.
    Position positionOf(const nlohmann::json& value) const;
    // The start of a member's key in an object of this document; the object's own position
    // when the key is absent.
    Position keyPositionOf(const nlohmann::json& object, std::string_view key) const;
    Position positionAt(std::size_t byteOffset) const;
    bool contains(const nlohmann::json& value) const { return find(value) != nullptr; }

  private:
    SourceDocument() = default;
    struct ValueAt {
        const nlohmann::json* value;
        std::size_t offset;
    };
    struct KeyAt {
        const nlohmann::json* object;
        std::string_view key; // the parsed object's own copy of it
        std::size_t offset;
    };
    const ValueAt* find(const nlohmann::json& value) const;

    std::string text_;
    std::vector<std::size_t> lineStarts_;
    std::unique_ptr<nlohmann::json> root_ = std::make_unique<nlohmann::json>(); // stable address
    // Sorted by address (then key), for binary search: made once, searched often.
    std::vector<ValueAt> values_;
    std::vector<KeyAt> keys_;
};

} // namespace platform
