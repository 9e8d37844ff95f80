// The render command's work on one drawing already in memory, shared with
// the Python module (python/module.cpp), so that both draw the same picture
// for the same options. Links Qt (zs_cli_render).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "render_file.h"

namespace jw {
class TJwwData;
}

namespace jw::cli {

// The page of a picture: the drawing's paper, or what is drawn with a
// margin; Default is the paper for a drawing and the content for a figure
// (which has no paper of its own).
enum class RenderPage { Default, Paper, Content };

// Qt's font and picture machinery wants an application object; the offscreen
// platform needs no display. Made once, on the calling (main) thread, before
// any picture is drawn; the user text variables of the reference file are
// read as the window reads them (JwCommandStart).
void SetUpRendering();

// Draws dwg (figure: a figure made a drawing by JwsAsDrawing) on the page
// asked into the picture out; answers whether it was written, and why not in
// error; warnings ("warning: ...") says what it lacks. The calling thread
// holds the drawing's text-variable context. Runs on a worker thread.
bool RenderDrawing(const TJwwData& dwg, bool figure, const TJwPictureRequest& request, RenderPage page,
                   const std::filesystem::path& out, std::string& error, std::vector<std::string>& warnings);

}  // namespace jw::cli
