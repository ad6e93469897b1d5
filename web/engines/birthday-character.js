// Birthday character widget: the date form and the image of the day of the
// entered date.
import { startFormEngine } from '../src/shared/form-engine.js';
import { birthdayCharacter, characterHtml, formHtml } from '../src/birthday-character/character.js';

startFormEngine('birthday-character', 'bc', { formHtml, calc: birthdayCharacter, html: characterHtml });
