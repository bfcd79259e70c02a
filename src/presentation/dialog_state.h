// Fields of the controller that belong to the dialog kit: the fanfare request of the next
// message dialog and the completion of the open number-input dialog. Each open dialog keeps
// the rest of its state in the closures of its own buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qv {

struct DialogState {
  // Set by a caller just before ShowDialog: that one dialog opens with the fanfare cue.
  // ShowDialog clears it.
  bool _isSE_Donpahu = false;
  // Completion of the number-input dialog (InitInputField); a new input dialog replaces it.
  std::function<void(const std::string&)> _inputField_callBack_ok;
};

}  // namespace qv
