#pragma once

// Window positions are stored, and the main window's layout is defined, in twips
// (1440 per inch). One device-independent pixel is 1/96 inch, so 15 twips.
constexpr int kTwipsPerPixel = 15;

// Twips to device-independent pixels, rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Device-independent pixels to twips.
constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
