#pragma once

// The desktop's own file dialog, run modally over one of the app's windows.

#include <filesystem>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace plumi::platform {

struct OpenFilesRequest {
    std::string title;
    std::string acceptLabel = "_Open";
    // One filter: its name and file-name patterns ("*.desktop"); none: every file.
    std::string filterName;
    std::vector<std::string> patterns;
    // Shown as shortcuts; the first that exists is where the dialog opens.
    std::vector<std::filesystem::path> folders;
    bool multiple = false;
};

// The local files picked, in the dialog's order; none when cancelled.
std::vector<std::filesystem::path> chooseFilesToOpen(const OpenFilesRequest& request, GtkWindow* parent);

}  // namespace plumi::platform
