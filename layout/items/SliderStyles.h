#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tavrin
{

/** The slider styles whose value runs along the x axis: the image-drawn looks lay their
    track, thumb and progress image out horizontally for these and vertically for all
    others (rotary and increment/decrement styles included). */
inline bool isHorizontalSliderStyle (juce::Slider::SliderStyle style) noexcept
{
    return style == juce::Slider::LinearHorizontal
        || style == juce::Slider::LinearBar
        || style == juce::Slider::TwoValueHorizontal
        || style == juce::Slider::ThreeValueHorizontal;
}

} // namespace tavrin
