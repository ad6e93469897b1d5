// Destiny matrix widget: the date form and the matrix chart.
import { startFormEngine } from '../src/shared/form-engine.js';
import { destinyMatrix, formHtml, matrixHtml } from '../src/destiny-matrix/matrix.js';
import { addChartStyle } from '../src/charts/svg.js';

startFormEngine('destiny-matrix', 'dm', {
  formHtml,
  calc: destinyMatrix,
  html: (r) => {
    addChartStyle(document);
    return matrixHtml(r);
  },
});
