/*
 * Finds the topmost controller of the first connected scene's first window and presents other
 * controllers over it; the in-app browser page uses that same path, while the review request only
 * checks that a scene is connected.
 */
#include "UIViewControllerWrapper.h"

#include "platform/ui/ReviewRequester.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/ViewController.h"

namespace WendricCommon {

platform::UIViewController *UIViewControllerWrapper::topViewController()
{
    // Only the first scene and its first window are looked at; with no scene or no window there is
    // nothing to present on.
    const auto scenes = platform::UIApplication::connectedScenes();
    if (scenes.isEmpty())
        return nullptr;
    const auto windows = scenes.first().windows();
    if (windows.isEmpty())
        return nullptr;
    platform::UIViewController *top = windows.first()->rootViewController();
    // Following presentedViewController to its end lands on the controller presented last, so a
    // new one goes over every open sheet.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void UIViewControllerWrapper::present(platform::UIViewController *controller)
{
    if (!controller)
        return;
    if (platform::UIViewController *top = topViewController())
        top->present(controller, true);
    else
        delete controller;
}

void UIViewControllerWrapper::presentReviewAlert()
{
    if (!platform::UIApplication::connectedScenes().isEmpty())
        platform::ReviewRequester::shared().requestReview();
}

void UIViewControllerWrapper::presentSafariFor(const platform::URL &url)
{
    present(new platform::SFSafariViewController(url));
}

} // namespace WendricCommon
