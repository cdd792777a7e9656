#pragma once

#include "presentation/detailviews.h"

#include <functional>

class SoundCues;
class TextLookup;
class WebPictureLoader;
struct ValueFormats;

/// What the pages of the stats presentation read and use while they fill and when they are clicked; the main
/// window owns all of it.
struct PresentationServices {
    const TextLookup &text;
    const ValueFormats &formats;
    WebPictureLoader &pictures;
    SoundCues *sounds = nullptr; ///< none: the pages stay silent
    /// One loading-gauge step: after each list row, and after each list picture that is not shown through
    /// `pictures` (those step by themselves).
    std::function<void()> rowInserted;
    /// Picks among several pictures of a detail view; the global generator when empty.
    DetailRandom random;
};
