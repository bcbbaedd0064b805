// The text of the records a writer has put out so far, joined without separators, and the test whether a
// new record already occurs anywhere within it (inside one record or across the end of one and the start
// of the next). The test gives what QString::contains gives on the joined text, case counting; the text
// keeps an index of where each run of a few characters stands, so a test looks only at the places where
// the record's rarest run stands instead of reading the whole text.
#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

namespace settings {

class WrittenText {
public:
    // True when `line` occurs anywhere within the text added so far (an empty line always does).
    bool Contains(const QString& line) const;
    void Add(const QString& line);
    const QString& Text() const { return text_; }

private:
    static constexpr qsizetype kRun = 8; // characters a run of the index holds
    QString text_;
    // The places where a run starts, by a hash of the run (runs of one hash may differ: every place is
    // checked against the text).
    std::unordered_map<quint64, std::vector<qsizetype>> runs_;
};

} // namespace settings
