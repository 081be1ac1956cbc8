/*
 * Extends the framework slider in two independent ways: resized picks the slider style from the
 * component's shape before the base layout runs, and paint swaps the drawn slider for one frame of
 * a film-strip image chosen from the value. The optional text-box font is applied again after each
 * look-and-feel change, because the base slider rebuilds its text box at that point.
 */
#include "layout/items/AutoOrientationSlider.h"

namespace tavrin
{

AutoOrientationSlider::AutoOrientationSlider() = default;
AutoOrientationSlider::~AutoOrientationSlider() = default;

void AutoOrientationSlider::setFilmStrip (const juce::Image& strip)
{
    filmStrip = strip;
    repaint();
}

void AutoOrientationSlider::setFilmStripFrames (int numFrames, bool framesSideBySide)
{
    filmStripFrames = numFrames;
    filmStripHorizontal = framesSideBySide;
    repaint();
}

int AutoOrientationSlider::getFilmStripFrameIndex()
{
    const auto proportion = valueToProportionOfLength (getValue());
    // The value's proportion of the range, skew included, is spread over frames 0 to count−1 and
    // rounded. With 61 frames, the middle of the range gives frame 30.
    return juce::roundToInt (proportion * (filmStripFrames - 1));
}

void AutoOrientationSlider::setTextBoxFont (const juce::Font& font)
{
    textBoxFont = font;
    applyTextBoxFont();
}

juce::Label* AutoOrientationSlider::getTextBox() const
{
    // The framework's slider keeps its text box as its first child.
    if (getTextBoxPosition() == NoTextBox)
        return nullptr;

    return dynamic_cast<juce::Label*> (getChildComponent (0));
}

void AutoOrientationSlider::applyTextBoxFont()
{
    if (textBoxFont.has_value())
        if (auto* textBox = getTextBox())
            textBox->setFont (*textBoxFont);
}

void AutoOrientationSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    applyTextBoxFont();
}

void AutoOrientationSlider::paint (juce::Graphics& g)
{
    if (filmStrip.isNull() || filmStripFrames == 0)
    {
        juce::Slider::paint (g);
        return;
    }

    const auto frame = getFilmStripFrameIndex();
    const auto destination = getLookAndFeel().getSliderLayout (*this).sliderBounds;

    juce::Rectangle<int> source;

    if (filmStripHorizontal)
    {
        // Integer division: a 640-pixel strip of 10 frames gives 64-pixel frames. A strip narrower
        // than its frame count gives empty frames, and nothing is drawn.
        const auto frameWidth = filmStrip.getWidth() / filmStripFrames;
        source = { frame * frameWidth, 0, frameWidth, filmStrip.getHeight() };
    }
    else
    {
        const auto frameHeight = filmStrip.getHeight() / filmStripFrames;
        source = { 0, frame * frameHeight, filmStrip.getWidth(), frameHeight };
    }

    if (source.isEmpty() || destination.isEmpty())
        return;

    g.drawImage (filmStrip,
                 destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

void AutoOrientationSlider::resized()
{
    if (autoOrientation)
    {
        const auto w = getWidth();
        const auto h = getHeight();

        // A 300×100 slider is horizontal, a 100×300 one vertical, and a 150×100 one rotary.
        if (2 * h < w)
            setSliderStyle (LinearHorizontal);
        else if (2 * w < h)
            setSliderStyle (LinearVertical);
        else
            setSliderStyle (RotaryHorizontalVerticalDrag);
    }

    // Runs after the style is chosen, so the base lays out the text box and slider area for the
    // new style.
    juce::Slider::resized();
}

} // namespace tavrin
