'use strict';
// HTML pieces of the site's pages. Every text that goes into a page passes escapeHtml.

function escapeHtml(value) {
  return String(value)
      .replace(/&/g, '&amp;')
      .replace(/</g, '&lt;')
      .replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;')
      .replace(/'/g, '&#39;');
}

// body: HTML already escaped where it holds outside text.
function page({title, body, onload}) {
  const load = onload ? ` onload="${escapeHtml(onload)}"` : '';
  return (
      '<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n' +
      `<title>${escapeHtml(title)}</title>\n</head>\n<body${load}>\n${body}\n</body>\n</html>\n`);
}

// fields: [name, value] pairs, as hidden inputs in that order.
function hiddenInputs(fields) {
  return fields
      .map(([name, value]) => `<input type="hidden" name="${escapeHtml(name)}" value="${escapeHtml(value)}">`)
      .join('\n');
}

module.exports = {
  escapeHtml,
  page,
  hiddenInputs
};
