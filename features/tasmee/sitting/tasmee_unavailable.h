#pragma once

// A recitation sitting cannot run on this platform: every way into one (the reader's begin,
// the search's microphone, the exam) answers with this notice and its crossed-out microphone.

#include <QtCore/QString>

class QQuickItem;

namespace sq {

inline constexpr char16_t kTasmeeUnavailable[] = u"التسميع غير متاح على هذا الجهاز";
// The icon font's solid crossed-out microphone.
inline constexpr int kTasmeeMutedMicrophone = 0xF131;

inline QString tasmeeUnavailableText() { return QString::fromUtf16(kTasmeeUnavailable); }

// The notice as a toast over `context`; nothing without one.
void showTasmeeUnavailable(QQuickItem* context);

} // namespace sq
