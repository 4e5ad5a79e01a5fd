#pragma once
// Connects the runner's calls into the finish, the trainers and the pin
// lines (RunnerHooks). Every finish, trainer and pin line installs them when
// it is created, so the runner reaches them without knowing their classes.

void InstallFinishHooks();
