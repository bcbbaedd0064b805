#include "settings/written_text.h"

#include <cstring>

namespace settings {

namespace {

quint64 RunHash(const QChar* run) {
    quint64 a = 0, b = 0;
    std::memcpy(&a, run, sizeof a);
    std::memcpy(&b, run + 4, sizeof b);
    quint64 h = a * 0x9E3779B97F4A7C15ULL ^ b;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}

} // namespace

void WrittenText::Add(const QString& line) {
    static_assert(kRun == 8, "a run is hashed as two 64-bit words");
    const qsizetype old = text_.size();
    text_ += line;
    const QChar* data = text_.constData();
    // The runs that end in the new text, those across the join included.
    for (qsizetype p = std::max<qsizetype>(0, old - kRun + 1); p + kRun <= text_.size(); ++p)
        runs_[RunHash(data + p)].push_back(p);
}

bool WrittenText::Contains(const QString& line) const {
    const qsizetype n = line.size();
    if (n == 0) return true;
    if (n < kRun) return text_.contains(line);
    const QChar* needle = line.constData();
    // Every run of the line must stand somewhere; the rarest one gives the places to check.
    const std::vector<qsizetype>* places = nullptr;
    qsizetype offset = 0;
    for (qsizetype o = 0; o + kRun <= n; ++o) {
        const auto it = runs_.find(RunHash(needle + o));
        if (it == runs_.end()) return false;
        if (!places || it->second.size() < places->size()) {
            places = &it->second;
            offset = o;
        }
    }
    const QChar* hay = text_.constData();
    for (const qsizetype p : *places) {
        const qsizetype start = p - offset;
        if (start < 0 || start + n > text_.size()) continue;
        if (std::memcmp(hay + start, needle, static_cast<size_t>(n) * sizeof(QChar)) == 0) return true;
    }
    return false;
}

} // namespace settings
