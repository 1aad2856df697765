/*
 * Keeps text records in one TextLogState that all three functions share: adding fills in the
 * window through the resolver if one is set, and taking empties the queue but leaves the resolver
 * in place.
 */
#include "gdi/text_log.h"

#include "kernel/instance.h"

#include <deque>

namespace w16 {
namespace {

struct TextLogState {
    std::deque<TextRecord> records;
    TextWindowResolver resolver;
};

} // namespace

std::vector<TextRecord> takeTextLog() {
    auto& s = Instance::the<TextLogState>();
    std::vector<TextRecord> out(s.records.begin(), s.records.end());
    s.records.clear();
    return out;
}

void addTextRecord(TextRecord record) {
    auto& s = Instance::the<TextLogState>();
    // Dropping before the push keeps the size at 4096 at most: the 4097th record pushes out the
    // first.
    if (s.records.size() >= 4096) s.records.pop_front();
    if (s.resolver) record.hwnd = s.resolver(record.hdc, record.reference);
    s.records.push_back(std::move(record));
}

void setTextWindowResolver(TextWindowResolver resolver) {
    Instance::the<TextLogState>().resolver = std::move(resolver);
}

} // namespace w16
