// The Profile tab and the birth-data form, with what only they use: the
// people list and its editing, the copy of the data, the form's place
// fields. The frame loads this script the first time one of these screens
// opens, so that start-up on Today carries none of it. Registers
// window.VelmoProfileScreen.
import { personFormTarget, viewProfile, viewProfileForm, wireProfile, wireProfileForm } from '../src/app/profile.js';

window.VelmoProfileScreen = { personFormTarget, viewProfile, viewProfileForm, wireProfile, wireProfileForm };
