#include "layout/engine/RestingTooltipWindow.h"

namespace tavrin
{

RestingTooltipWindow::RestingTooltipWindow (juce::Component* parentComponent, int millisecondsBeforeTipAppears)
    : juce::TooltipWindow (parentComponent, millisecondsBeforeTipAppears),
      restIntervalMs (juce::jmax (millisecondsBeforeTipAppears, 0) + 300)
{
    // The framework's window watches only where the pointer can hover; so does this.
    watching = juce::Desktop::getInstance().getMainMouseSource().canHover();

    if (watching)
    {
        lastPointerPosition = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        restCheck.startTimer (restIntervalMs);
    }
}

RestingTooltipWindow::~RestingTooltipWindow()
{
    restCheck.stopTimer();

    if (! watching)
        juce::Desktop::getInstance().removeFocusChangeListener (&waker);

    if (auto* window = listenedWindow.getComponent())
        window->removeMouseListener (&waker);
}

juce::Timer& RestingTooltipWindow::pointerPolling() noexcept
{
    // The framework keeps its tooltip window's timer a private base; a C-style cast is
    // the one way to reach it. Only its start and stop are used.
    return (juce::Timer&) *this;
}

void RestingTooltipWindow::checkForRest()
{
    auto& desktop = juce::Desktop::getInstance();
    auto source = desktop.getMainMouseSource();
    const auto position = source.getScreenPosition();
    const auto moved = position != lastPointerPosition;
    lastPointerPosition = position;

    // A pointer that has been still for longer than a tip's delay, with no tip showing and
    // none due (the component under it has none, or it was pressed where it rests, which
    // keeps the tip away), has nothing more to show until it moves.
    const auto now = juce::Time::getMillisecondCounter();
    const auto recentlyActive = now - lastActivity < (juce::uint32) restIntervalMs
                             || juce::Time::getCurrentTime() - source.getLastMouseDownTime()
                                    < juce::RelativeTime::milliseconds (restIntervalMs);

    auto* underPointer = source.getComponentUnderMouse();
    const auto tipDue = underPointer != nullptr && getTipFor (*underPointer).isNotEmpty()
                     && source.getLastMouseDownPosition() != position;

    if (! moved && ! recentlyActive && ! tipDue && ! source.isDragging() && ! isVisible())
        pauseWatching();
}

void RestingTooltipWindow::pauseWatching()
{
    if (! watching)
        return;

    watching = false;
    restCheck.stopTimer();
    pointerPolling().stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener (this);

    // Only a mouse event in this window, or the program coming to the front, can change
    // what it shows now.
    juce::Desktop::getInstance().addFocusChangeListener (&waker);
    listenedWindow = getTopLevelComponent();

    if (auto* window = listenedWindow.getComponent())
        window->addMouseListener (&waker, true);
}

void RestingTooltipWindow::resumeWatching()
{
    if (watching)
        return;

    watching = true;
    juce::Desktop::getInstance().removeFocusChangeListener (&waker);

    if (auto* window = listenedWindow.getComponent())
        window->removeMouseListener (&waker);

    listenedWindow = nullptr;

    juce::Desktop::getInstance().addGlobalMouseListener (this);
    pointerPolling().startTimer (pollingIntervalMs);
    lastPointerPosition = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    lastActivity = juce::Time::getMillisecondCounter();
    restCheck.startTimer (restIntervalMs);
}

} // namespace tavrin
