/*
 * Wraps the page's C functions in C++ types. Outgoing strings are lent as pointers for the length
 * of the call; incoming text is written into a fixed stack buffer, with its size passed along, and
 * copied into a string.
 */
#include "platform/backend/web/browser_page.h"

#include <array>

extern "C" {
void trainspin_page_languages(char* buffer, int size);
void trainspin_page_started();
void trainspin_page_request(const char* assetPath);
int trainspin_page_take_arrival(char* buffer, int size);
void trainspin_page_sync_settings(const char* file);
void trainspin_page_safe_insets(float* out);
void trainspin_page_failed(const char* why);
}

namespace platform::web {

std::string browserLanguages() {
    // Zero-filled, so it reads as an empty string if the page writes nothing.
    std::array<char, 512> buffer{};
    trainspin_page_languages(buffer.data(), int(buffer.size()));
    return buffer.data();
}

void pageStarted() {
    trainspin_page_started();
}

void requestAsset(const std::string& assetPath) {
    trainspin_page_request(assetPath.c_str());
}

std::string takeArrival() {
    std::array<char, 1024> buffer{};
    // Zero means no file is waiting: the buffer goes unread.
    if (!trainspin_page_take_arrival(buffer.data(), int(buffer.size()))) return {};
    return buffer.data();
}

std::array<float, 4> safeInsets() {
    std::array<float, 4> out{};
    trainspin_page_safe_insets(out.data());
    return out;
}

void syncSettings(const std::string& file) {
    trainspin_page_sync_settings(file.c_str());
}

void pageFailed(const std::string& why) {
    trainspin_page_failed(why.c_str());
}

} // namespace platform::web
