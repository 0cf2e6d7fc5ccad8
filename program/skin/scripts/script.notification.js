// The notification bar: the program calls showNotice with what went wrong, or with what it has
// done for the performer (kind "done", in calmer colours); the latest notice shows until the
// performer closes it.

function showNotice (title, detail, kind)
{
    getComponent ('noticeTitle').text = typeof title === 'string' ? title : '';
    getComponent ('noticeDetail').text = typeof detail === 'string' ? detail : '';
    modifyClasses ('notification', 'hidden noticeDone', kind === 'done' ? 'noticeDone' : '', false);
    updateLayout ('screen');
}

function dismissNotice ()
{
    addClass ('notification', 'hidden', false);
    updateLayout ('screen');
}
