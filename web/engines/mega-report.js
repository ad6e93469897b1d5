// Combined report: one press runs the eighteen systems from the birth data
// and lays their results out in numbered sections (see src/mega-report/).
import { start } from '../src/mega-report/widget.js';

start(window);
