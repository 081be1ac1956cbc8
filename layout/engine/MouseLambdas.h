#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tavrin
{

//==============================================================================
/**
    Forwards a component's mouse presses, releases and double clicks to callbacks, without
    deriving from the component: the editor's property rows use it on widgets they only
    hold.

    @code
    tavrin::MouseLambdas mouse;
    mouse.onMouseDown = [] (const juce::MouseEvent& e) { ... };
    mouse.attachTo (swatch);
    @endcode

    Only the component itself is listened to, not its children. Attaching to another
    component leaves the previous one; the listener leaves its component when destroyed
    (a component deleted first is simply not there to leave).
*/
class MouseLambdas  : public juce::MouseListener
{
public:
    MouseLambdas() = default;

    ~MouseLambdas() override
    {
        detach();
    }

    /** Listens to a component (null: to none). */
    void attachTo (juce::Component* newComponent)
    {
        detach();
        component = newComponent;

        if (newComponent != nullptr)
            newComponent->addMouseListener (this, false);
    }

    juce::Component* getComponent() const noexcept     { return component.getComponent(); }

    std::function<void (const juce::MouseEvent&)> onMouseDown, onMouseUp, onDoubleClick;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (onMouseDown != nullptr)
            onMouseDown (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (onMouseUp != nullptr)
            onMouseUp (e);
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (onDoubleClick != nullptr)
            onDoubleClick (e);
    }

private:
    void detach()
    {
        if (auto* c = component.getComponent())
            c->removeMouseListener (this);

        component = nullptr;
    }

    juce::Component::SafePointer<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseLambdas)
};

} // namespace tavrin
