// A two-state switch that runs one action when it turns on and another when it turns off.
#pragma once

#include <functional>

class BooleanStateMachine {
 public:
  using Action = std::function<void()>;
  // Runs no action.
  BooleanStateMachine(bool initialState, Action onTrue, Action onFalse)
      : trueAction(std::move(onTrue)), falseAction(std::move(onFalse)), _currentState(initialState) {}

  bool state() const { return _currentState; }
  // Writing the current value does nothing; a change runs the matching action, if any.
  void SetState(bool value) {
    if (value == _currentState) return;
    _currentState = value;
    const Action& action = value ? trueAction : falseAction;
    if (action) action();
  }

  Action trueAction;
  Action falseAction;

 private:
  bool _currentState;
};
