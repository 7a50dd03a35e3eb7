/*
 * Switches the read-outs of a run kind to a lost-link message and later restores them, counting
 * holders for read-outs that several kinds share. The first time any kind claims a read-out, Lost
 * saves its text, font and look in held_ and lists the read-out under that kind in lostBy_. Back
 * releases every read-out of one kind and restores one only when its last holder is gone. While a
 * kind stays lost, later Lost calls only update texts, so a new read-out list takes effect only
 * after Back.
 */
#include "panels/link_readouts.h"

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kSmallestFontHeight = 8;
}  // namespace

void CLinkReadouts::ShowFitted(CMySt& readout, const QString& text, const CLogFont& font,
                               const CStLook& look) {
    CStLook wrapped = look;
    wrapped.singleLine = false;
    wrapped.textFormat |= kTextWordBreak;
    readout.SetLook(wrapped);
    CLogFont fitted = font;
    readout.ApplyLogFont(fitted);
    // Shrinks the font one height step at a time, re-measuring with the wrapped format, until the
    // text fits the read-out's height or the height reaches 8; at 8 the text is set even if it
    // still overflows.
    while (fitted.height > kSmallestFontHeight &&
           MeasureFormattedText(readout.Font(), readout.width(), text, readout.EffectiveFormat())
                   .height() > readout.height()) {
        --fitted.height;
        readout.ApplyLogFont(fitted);
    }
    readout.SetText(text);
}

void CLinkReadouts::Lost(CRunKind kind, const std::vector<CMySt*>& readouts, const QString& text) {
    std::vector<CMySt*>& mine = lostBy_[IndexOf(kind)];
    // A kind that is already lost only rewrites texts that differ, fitting from the saved font and
    // look rather than the shrunk ones; the readouts passed in are ignored.
    if (!mine.empty()) {
        for (CMySt* readout : mine) {
            if (readout->Text() == text) continue;
            const CHeld* held = Find(readout);
            ShowFitted(*readout, text, held->font, held->look);  // the language changed
        }
        return;
    }
    for (CMySt* readout : readouts) {
        // A read-out already held by another kind keeps that kind's saved original; only its
        // holder count rises.
        if (CHeld* held = Find(readout)) {
            ++held->holders;
        } else {
            // The originals are captured before ShowFitted changes the look, font and text.
            held_.push_back({readout, readout->Text(), readout->LogFont(), readout->Look(), 1});
            ShowFitted(*readout, text, readout->LogFont(), readout->Look());
        }
        mine.push_back(readout);
    }
}

void CLinkReadouts::Back(CRunKind kind) {
    std::vector<CMySt*>& mine = lostBy_[IndexOf(kind)];
    for (CMySt* readout : mine) {
        CHeld* held = Find(readout);
        if (--held->holders > 0) continue;
        readout->SetLook(held->look);
        readout->ApplyLogFont(held->font);
        readout->SetText(held->shown);
        // The index is the entry's offset in held_. Erasing shifts later entries, so each pass of
        // the loop looks its entry up again with Find.
        held_.erase(held_.begin() + (held - held_.data()));
    }
    mine.clear();
}

CLinkReadouts::CHeld* CLinkReadouts::Find(const CMySt* readout) {
    const auto it = std::find_if(held_.begin(), held_.end(),
                                 [readout](const CHeld& h) { return h.readout == readout; });
    return it == held_.end() ? nullptr : &*it;
}

}  // namespace quorvel
