// The text of the records a writer has put out so far, joined without separators, and the test whether a
// new record already occurs anywhere within it (inside one record or across the end of one and the start
// of the next). The test gives what QString::contains gives on the joined text, case counting, in time
// near the length of the text rather than its square over many records.
#pragma once

#include <QString>

namespace settings {

class WrittenText {
public:
    // True when `line` occurs anywhere within the text added so far (an empty line always does).
    bool Contains(const QString& line) const;
    void Add(const QString& line) { text_ += line; }
    const QString& Text() const { return text_; }

private:
    QString text_;
};

} // namespace settings
