#pragma once

#include <string>

namespace Platform {

// The page's canvas the game is drawn in. It fills the browser's viewport at the device pixel ratio
// (one drawing-buffer pixel per screen pixel, so text and edges are sharp on a phone) and stays
// portrait: a viewport wider than it is tall shows the game as a portrait column in its middle. It
// follows resizes, rotations and zooms (which change the pixel ratio), and tells Engine::Screen its
// size and its safe area (what a phone's notch, rounded corners and system bars leave uncovered).
class WebCanvas {
  public:
    // A CSS selector of the page's canvas ("#canvas").
    explicit WebCanvas(std::string selector);

    // Sizes the canvas again when the viewport or the pixel ratio changed; call before every frame.
    void Update();

    const std::string& Selector() const { return _selector; }
    int Width() const { return _width; }
    int Height() const { return _height; }

  private:
    void UpdateSafeArea(double cssWidth, double cssHeight) const;

    std::string _selector;
    double _viewportWidth = 0.0;
    double _viewportHeight = 0.0;
    double _pixelRatio = 0.0;
    int _width = 0;
    int _height = 0;
};

}  // namespace Platform
