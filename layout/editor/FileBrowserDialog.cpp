/*
 * Wraps a file browser in an overlay with a cancel and an accept button. The constructor hooks up
 * the buttons and registers the dialog as the browser's listener, and the destructor removes it.
 * Accepting, by the button or by a double-click, goes through accept. accept either runs the
 * stored action at once or, for an existing file in save mode with the overwrite flag, first asks
 * through an asynchronous alert. resized places a centred box and stacks the browser above the
 * button row.
 */
#include "layout/editor/FileBrowserDialog.h"

namespace tavrin
{

FileBrowserDialog::FileBrowserDialog (const juce::String& cancelText, const juce::String& acceptText, int browserFlags,
                                      const juce::File& initialFile, std::unique_ptr<juce::FileFilter> filter)
    : fileFilter (std::move (filter)),
      cancelButton (cancelText),
      acceptButton (acceptText),
      warnAboutOverwriting ((browserFlags & juce::FileBrowserComponent::warnAboutOverwriting) != 0)
{
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (acceptButton);
    acceptButton.onClick = [this] { accept(); };

    // The browser gets only the raw filter pointer, so fileFilter must outlive it; it is owned
    // here for exactly that reason.
    browser = std::make_unique<juce::FileBrowserComponent> (browserFlags, initialFile, fileFilter.get(), nullptr);
    addAndMakeVisible (*browser);
    browser->addListener (this);
}

FileBrowserDialog::~FileBrowserDialog()
{
    // The browser is still alive here, because the unique_ptr releases it only after this body
    // runs.
    browser->removeListener (this);
}

std::unique_ptr<juce::FileFilter> FileBrowserDialog::makeXmlFileFilter()
{
    return std::make_unique<juce::WildcardFileFilter> ("*.xml", "*", "XML files");
}

void FileBrowserDialog::setAcceptAction (std::function<void()> action)
{
    acceptAction = std::move (action);
}

void FileBrowserDialog::accept()
{
    const auto file = getChosenFile();

    // Anything but an existing file chosen in save mode with the flag set is accepted at once;
    // with no accept action set, accepting does nothing.
    if (! (warnAboutOverwriting && browser->isSaveMode() && file.existsAsFile()))
    {
        if (acceptAction != nullptr)
            acceptAction();

        return;
    }

    // The question the framework's file chooser asks, in its words; the dialog stays
    // open for another name when the answer is no.
    const auto message = juce::translate ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                       + "\n\n" + juce::translate ("Are you sure you want to overwrite it?");
    // The alert answers later, so the callback checks through this pointer that the dialog still
    // exists.
    juce::Component::SafePointer<FileBrowserDialog> safe (this);

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, juce::translate ("File already exists"),
                                        message, juce::translate ("Overwrite"), juce::translate ("Cancel"), this,
                                        juce::ModalCallbackFunction::create ([safe] (int result)
                                        {
                                            // Overwrite gives a non-zero result; on Cancel nothing
                                            // runs and the dialog stays open for another name.
                                            if (result != 0 && safe != nullptr && safe->acceptAction != nullptr)
                                                safe->acceptAction();
                                        }));
}

void FileBrowserDialog::setCancelAction (std::function<void()> action)
{
    cancelButton.onClick = std::move (action);
}

juce::File FileBrowserDialog::getChosenFile() const
{
    return browser->getSelectedFile (0);
}

void FileBrowserDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x66000000));
}

void FileBrowserDialog::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    // The box is inset a fifth of the width and a quarter of the height on each side: at 1000 by
    // 800 it is 600 by 400 at (200, 200).
    juce::Rectangle<int> box (width / 5, height / 4,
                              juce::jmax (0, width - 2 * (width / 5)),
                              juce::jmax (0, height - 2 * (height / 4)));

    // The button row is the box's bottom 26 pixels (fewer in a shorter box), inset 20 at each
    // side; accept takes up to 100 at the right, then there is a 10-pixel gap, then cancel.
    auto row = box.withTop (box.getBottom() - juce::jmin (26, box.getHeight())).reduced (20, 0);
    acceptButton.setBounds (row.removeFromRight (juce::jmin (100, row.getWidth())));
    row.removeFromRight (10);
    cancelButton.setBounds (row.removeFromRight (juce::jmin (100, juce::jmax (0, row.getWidth()))));

    const auto rowTop = box.getBottom() - juce::jmin (26, box.getHeight());
    // The browser ends 10 pixels above the row but never above the box's top: with the box bottom
    // at 600, the row starts at 574 and the browser ends at 564.
    browser->setBounds (box.withBottom (juce::jmax (box.getY(), rowTop - 10)));
}

// Selections and single clicks need no reaction, because the chosen file is read from the browser
// only when accepting.
void FileBrowserDialog::selectionChanged()                                     {}
void FileBrowserDialog::fileClicked (const juce::File&, const juce::MouseEvent&) {}
void FileBrowserDialog::browserRootChanged (const juce::File&)                 {}

void FileBrowserDialog::fileDoubleClicked (const juce::File&)
{
    accept();
}

} // namespace tavrin
