#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tavrin
{

//==============================================================================
/**
    A juce::Slider that can choose its style from its shape and can show its value as
    one frame of a film-strip image.

    With automatic orientation on, every resize picks the style: linear-horizontal when
    the slider is more than twice as wide as high, linear-vertical when it is more than
    twice as high as wide, otherwise a rotary knob dragged horizontally or vertically.

    With a film strip and a frame count other than 0, the slider draws the frame that
    its value stands for (the first frame at the minimum, the last at the maximum)
    stretched over the slider area that its look-and-feel lays out, in place of the
    look-and-feel's slider; a text box is still drawn.

    @see SliderItem
*/
class AutoOrientationSlider  : public juce::Slider
{
public:
    AutoOrientationSlider();
    ~AutoOrientationSlider() override;

    //==============================================================================
    /** Turns automatic orientation on or off; it takes effect at the next resize. */
    void setAutoOrientation (bool shouldChooseStyleFromShape) noexcept   { autoOrientation = shouldChooseStyleFromShape; }
    bool isAutoOrientation() const noexcept                              { return autoOrientation; }

    /** Sets the film strip, its number of frames and whether the frames lie side by side
        (true) or are stacked top to bottom (false). A null strip or 0 frames draws the
        ordinary slider. */
    void setFilmStrip (const juce::Image& strip);
    void setFilmStripFrames (int numFrames, bool framesSideBySide);

    const juce::Image& getFilmStrip() const noexcept        { return filmStrip; }
    int getFilmStripFrames() const noexcept                 { return filmStripFrames; }
    bool isFilmStripHorizontal() const noexcept             { return filmStripHorizontal; }

    /** The frame of the film strip that the current value shows. */
    int getFilmStripFrameIndex();

    /** Sets the font of the text box. The slider makes a new text box whenever its style
        or look changes; each new one gets this font too. */
    void setTextBoxFont (const juce::Font& font);

    /** The text box, or null when the slider has none. */
    juce::Label* getTextBox() const;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void applyTextBoxFont();

    bool autoOrientation = true;
    juce::Image filmStrip;
    int filmStripFrames = 0;
    bool filmStripHorizontal = false;
    std::optional<juce::Font> textBoxFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoOrientationSlider)
};

} // namespace tavrin
