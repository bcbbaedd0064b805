// A caption on a window: text with an alignment, optional word wrap and automatic size.
#pragma once

#include "controls/control.h"

namespace platform {

class Label : public Control {
public:
    explicit Label(QString name = {});
    QString TypeName() const override { return QStringLiteral("Label"); }

    QString Caption() const override { return caption_; }
    bool SetCaption(const QString& caption) override;
    // 0 left, 1 right, 2 centred.
    int Alignment() const { return alignment_; }
    bool SetAlignment(int alignment);
    // The label takes the size of its caption (with WordWrap only its height follows).
    bool AutoSize() const { return autoSize_; }
    bool SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    bool SetWordWrap(bool wrap);
    // 0 none, 1 a single line around it.
    int BorderStyle() const { return borderStyle_; }
    bool SetBorderStyle(int style);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    bool SetBackStyle(int style);

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    QString ViewKind() const override { return QStringLiteral("Label"); }
    void LetGoOfView(QWidget* view, bool pooled) override;
    void ApplyFont() override;

private:
    void FitSize();
    QString caption_;
    int alignment_ = 0;
    bool autoSize_ = false, wordWrap_ = false;
    int borderStyle_ = 0, backStyle_ = 1;
};

} // namespace platform
