#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/View/View.hpp"
#include "Tamboro/Shell/PageWindow.hpp"

namespace plumi::settingsui {
class AppPickerWindow;
class SettingsWindow;
}  // namespace plumi::settingsui

namespace plumi {

class ShareExport;
class SharePresenter;

// The settings window, kept between visits (it remembers where the user put
// it); each visit is a page of its own, and the crew is one of its pages.
class SettingsPageWindow final : public PageWindow {
public:
    static constexpr AppWindowKind kind = AppWindowKind::settings;

    SettingsPageWindow(WindowServices& services, Life life);
    ~SettingsPageWindow() override;

    void open() override;

    // The settings view of the current visit; none while the window is closed.
    settingsui::SettingsWindow* view() const;
    // Counts the closings: each opening after one starts from a fresh view.
    std::int64_t visitCount() const { return visitCount_; }
    // The crew's share sheet; none before the first press of its button.
    SharePresenter* sharePresenter() const { return share_.get(); }
    // The app picker of "Add an app"; none before its first opening.
    settingsui::AppPickerWindow* appPicker() const { return appPicker_.get(); }

private:
    struct Visit;

    void closing() override;
    void ending() override;
    std::unique_ptr<WindowPage> makeVisit();
    Visit* visit() const;
    platform::View crewSlot(Visit& visit, std::optional<CrewAnchor> anchor);
    void scheduleAmbient(Visit& visit);
    void presentShare(const Recap& recap);
    void chooseApps(std::function<void(std::vector<std::string>)> chosen);

    std::int64_t visitCount_ = 0;
    // The share export lives with the app: its folder goes when the app
    // goes, and a copied video stays good while the app runs.
    std::unique_ptr<ShareExport> shareExport_;
    std::unique_ptr<SharePresenter> share_;
    std::unique_ptr<settingsui::AppPickerWindow> appPicker_;
};

}  // namespace plumi
